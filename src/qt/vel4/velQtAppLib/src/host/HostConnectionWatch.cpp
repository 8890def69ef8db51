#include "host/HostConnectionWatch.h"

#include <chrono>

namespace orv::vel4::rpc {

namespace {

// How often the watch looks whether it is to end.
constexpr std::chrono::milliseconds kStopCheck{200};

} // namespace

HostConnectionWatch::HostConnectionWatch(std::shared_ptr<grpc::Channel> channel, std::function<void()> lost)
    : channel_(std::move(channel)), lost_(std::move(lost)), thread_([this] { watch(); })
{
}

HostConnectionWatch::~HostConnectionWatch()
{
    stopped_ = true;
    thread_.join();
}

void HostConnectionWatch::watch()
{
    bool wasUp = false;
    grpc_connectivity_state state = channel_->GetState(false);
    while (!stopped_) {
        if (state == GRPC_CHANNEL_READY)
            wasUp = true;
        if (wasUp && (state == GRPC_CHANNEL_TRANSIENT_FAILURE || state == GRPC_CHANNEL_SHUTDOWN)) {
            lost_();
            return;
        }
        // A connection that went idle (the host closed it, or nothing was
        // asked for a long time) is made again: a running host accepts it.
        if (wasUp && state == GRPC_CHANNEL_IDLE)
            state = channel_->GetState(true);
        channel_->WaitForStateChange(state, std::chrono::system_clock::now() + kStopCheck);
        state = channel_->GetState(false);
    }
}

} // namespace orv::vel4::rpc
