#pragma once

#include "hostServer.grpc.pb.h"

#include <google/protobuf/message.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace grpc {
class Server;
}

namespace testhost {

// The host side's palette service as a test host plays it: it listens on the
// loopback address at a free port, answers only the palette it started (by
// the per-launch secret), records every call in order and answers as the
// script says.
class PaletteHostServer {
public:
    // How the server treats the calls of a method.
    enum class Behaviour {
        Answer, // with the scripted reply (an empty one when none is set)
        Hold,   // keep the call until released, then answer
        Never,  // keep the call until the server stops, then fail it
    };

    struct Request {
        std::string method;
        std::shared_ptr<const google::protobuf::Message> message;
    };

    // What the host does for a CallFilter once admitted: fills the reply.
    using FilterLauncher =
        std::function<void(const orv::vel3::rpc::CallFilterRequest&, orv::vel3::rpc::CallFilterReply&)>;

    PaletteHostServer();
    ~PaletteHostServer();
    PaletteHostServer(const PaletteHostServer&) = delete;
    PaletteHostServer& operator=(const PaletteHostServer&) = delete;

    // 0 when the server could not listen.
    int port() const { return m_port; }
    // The palette sends this with each of its calls here.
    const std::string& hostSecret() const { return m_hostSecret; }
    // The palette's own server answers only calls that carry this.
    const std::string& paletteSecret() const { return m_paletteSecret; }

    // Ends the service: calls in progress fail, later ones find no server.
    void stop();

    // The reply of every later answered call of the method.
    void setReply(const std::string& method, const google::protobuf::Message& reply);
    // The id StringIDToTypeID answers for a name. Other names get the scripted
    // reply when there is one, else an id of their own, counted from
    // kFirstGivenTypeId in the order they are asked for.
    void setTypeId(const std::string& name, std::uint64_t id);
    static constexpr std::uint64_t kFirstGivenTypeId = 1001;
    // Every name's id as set or given so far.
    std::map<std::string, std::uint64_t> typeIds() const;
    // The method's next calls fail (UNAVAILABLE), recorded all the same.
    void failNext(const std::string& method, int times = 1);
    void setBehaviour(const std::string& method, Behaviour behaviour);
    // CallFilter runs the launcher after its scripted reply (none: the reply alone).
    void setFilterLauncher(FilterLauncher launcher);
    // Answers the held calls of a method and lets later ones through.
    void release(const std::string& method);

    std::vector<Request> requests() const;
    std::vector<Request> requests(const std::string& method) const;
    // Waits until the method has been called that often; false at the timeout.
    bool waitFor(const std::string& method, std::size_t count, std::chrono::milliseconds timeout) const;
    // The address the palette last reported itself ready at; empty until then.
    std::string readyAddress() const;

    class Service;

private:
    friend class Service;
    // Records the call and waits as its behaviour says; false when it is to fail.
    bool admit(const std::string& method, const google::protobuf::Message& request);
    void fillReply(const std::string& method, google::protobuf::Message& reply) const;

    std::string m_hostSecret;
    std::string m_paletteSecret;
    int m_port = 0;
    std::unique_ptr<Service> m_service;
    std::unique_ptr<grpc::Server> m_server;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    std::vector<Request> m_requests;
    std::map<std::string, std::shared_ptr<google::protobuf::Message>> m_replies;
    std::map<std::string, std::uint64_t> m_typeIds;
    std::uint64_t m_givenTypeIds = 0;
    std::map<std::string, int> m_failNext;
    std::map<std::string, Behaviour> m_behaviours;
    FilterLauncher m_filterLauncher;
};

} // namespace testhost
