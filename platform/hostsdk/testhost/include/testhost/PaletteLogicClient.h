#pragma once

#include "logicServer.grpc.pb.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace testhost {

// The host side's client of the palette's own service, with the secret the
// palette was started with.
class PaletteLogicClient {
public:
    PaletteLogicClient(const std::string& address, std::string secret,
                       std::chrono::milliseconds deadline = std::chrono::seconds(10));

    orv::vel3::rpc::Kestrel2LogicServer::Stub& stub() { return *m_stub; }
    // A fresh context for one call: the secret and the deadline.
    std::unique_ptr<grpc::ClientContext> context() const;

    // The methods of the service in their declaration order.
    static const std::vector<std::string>& methods();

    struct Outcome {
        bool ok = false;
        std::string reply;  // the reply in protobuf text form
        std::string error;  // the status message when not ok
    };
    // Calls a method by name; the argument fills the request's one field
    // ("true"/"1" for a flag, a number, a text). Unknown method: not ok.
    Outcome call(const std::string& method, const std::string& argument);
    // SaveLastEdit with the settings of a run, as a host hands them over.
    Outcome saveLastEdit(const orv::vel3::rpc::StoreLastEditRequest& request);

private:
    std::unique_ptr<orv::vel3::rpc::Kestrel2LogicServer::Stub> m_stub;
    std::string m_secret;
    std::chrono::milliseconds m_deadline;
};

} // namespace testhost
