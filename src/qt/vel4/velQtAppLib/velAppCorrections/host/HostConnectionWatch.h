#pragma once

#include <grpcpp/channel.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace orv::vel4::rpc {

// Watches the connection to the host plug-in's server without calling the
// host: once the connection has been up, a connection that drops and cannot
// be made again means that the host process has ended. lost is called once,
// on the watch's own thread. The watch ends with its object.
class HostConnectionWatch {
public:
    HostConnectionWatch(std::shared_ptr<grpc::Channel> channel, std::function<void()> lost);
    ~HostConnectionWatch();
    HostConnectionWatch(const HostConnectionWatch&) = delete;
    HostConnectionWatch& operator=(const HostConnectionWatch&) = delete;

private:
    void watch();

    std::shared_ptr<grpc::Channel> channel_;
    std::function<void()> lost_;
    std::atomic_bool stopped_{false};
    std::thread thread_;
};

} // namespace orv::vel4::rpc
