/*
 * Answers the palette's gRPC calls on a loopback port, with replies, failures and delays a test
 * can set. Each call goes through handle(), which checks the secret, lets admit() record, fail or
 * hold the request, and then fills in the set reply; type ids and filter launches add their own
 * work after that. gRPC runs the calls on its own threads, so the shared state is guarded by
 * m_lock, and m_changed wakes both held calls and waitFor().
 */
#include "testhost/PaletteHostServer.h"

#include "rpc/PalettePeerSecret.h"

#include <grpcpp/grpcpp.h>

namespace testhost {

using namespace orv::vel3::rpc;

class PaletteHostServer::Service final : public Kestrel2HostAppServer::Service {
public:
    explicit Service(PaletteHostServer& owner) : m_owner(owner) {}

    grpc::Status StringIDToTypeID(grpc::ServerContext* c, const RequestWithID* q, IDReply* r) override
    {
        grpc::Status status = handle(c, "StringIDToTypeID", *q, *r);
        if (status.ok()) {
            // One lock spans the search and the insertion, so two calls at once with the same new
            // name get the same id.
            std::lock_guard lock(m_owner.m_lock);
            auto id = m_owner.m_typeIds.find(q->string_id());
            // As a host does: each name its own id, the same one every time.
            if (id == m_owner.m_typeIds.end() && !m_owner.m_replies.count("StringIDToTypeID"))
                id = m_owner.m_typeIds.emplace(q->string_id(), kFirstGivenTypeId + m_owner.m_givenTypeIds++).first;
            // An id from the table replaces the one in a set reply. If a reply is set and the name
            // is not in the table, no id is given and the set reply stands.
            if (id != m_owner.m_typeIds.end())
                r->set_result_id(id->second);
        }
        return status;
    }
    grpc::Status GetPhotoshopWID(grpc::ServerContext* c, const Empty* q, PhotoshopWIDReply* r) override
    {
        return handle(c, "GetPhotoshopWID", *q, *r);
    }
    grpc::Status CallFilter(grpc::ServerContext* c, const CallFilterRequest* q, CallFilterReply* r) override
    {
        grpc::Status status = handle(c, "CallFilter", *q, *r);
        if (status.ok()) {
            FilterLauncher launcher;
            {
                // The launcher is copied and then run without the lock. It may call back into the
                // server, as the scope lookup does with typeIds(), which would block on a lock
                // held here; other calls also go on during a long run.
                std::lock_guard lock(m_owner.m_lock);
                launcher = m_owner.m_filterLauncher;
            }
            if (launcher)
                launcher(*q, *r);
        }
        return status;
    }
    grpc::Status CallMetaPreset(grpc::ServerContext* c, const MetaPresetRequest* q, Empty* r) override
    {
        return handle(c, "CallMetaPreset", *q, *r);
    }
    grpc::Status DiscardFilter(grpc::ServerContext* c, const BooleanMessage* q, ErrorCodeReply* r) override
    {
        return handle(c, "DiscardFilter", *q, *r);
    }
    grpc::Status SelectMaskTool(grpc::ServerContext* c, const SelectMaskRequest* q, ErrorCodeReply* r) override
    {
        return handle(c, "SelectMaskTool", *q, *r);
    }
    grpc::Status ApplyFilter(grpc::ServerContext* c, const ApplyFilterRequest* q, ErrorCodeReply* r) override
    {
        return handle(c, "ApplyFilter", *q, *r);
    }
    grpc::Status Ping(grpc::ServerContext* c, const Empty* q, Empty* r) override { return handle(c, "Ping", *q, *r); }
    grpc::Status GetBundleDir(grpc::ServerContext* c, const Empty* q, BundleDirReply* r) override
    {
        return handle(c, "GetBundleDir", *q, *r);
    }
    grpc::Status ReportClientIsReady(grpc::ServerContext* c, const ClientReadyMessage* q, Empty* r) override
    {
        return handle(c, "ReportClientIsReady", *q, *r);
    }
    grpc::Status GetPhotoshopBundleName(grpc::ServerContext* c, const Empty* q, BundleName* r) override
    {
        return handle(c, "GetPhotoshopBundleName", *q, *r);
    }
    grpc::Status FocusPhotoshopWindow(grpc::ServerContext* c, const Empty* q, Empty* r) override
    {
        return handle(c, "FocusPhotoshopWindow", *q, *r);
    }
    grpc::Status IsHostElements(grpc::ServerContext* c, const Empty* q, BooleanMessage* r) override
    {
        return handle(c, "IsHostElements", *q, *r);
    }
    grpc::Status IsSmartLayer(grpc::ServerContext* c, const Empty* q, BooleanMessage* r) override
    {
        return handle(c, "IsSmartLayer", *q, *r);
    }

private:
    // The secret is checked first, so a call from an unknown peer is neither recorded nor counted
    // by waitFor(), and does not use up a failure set by failNext().
    grpc::Status handle(grpc::ServerContext* context, const char* method, const google::protobuf::Message& request,
                        google::protobuf::Message& reply)
    {
        const auto& metadata = context->client_metadata();
        const auto given = metadata.find(kPeerSecretMetadataKey);
        if (given == metadata.end() ||
            !orv::rpc::samePeerSecret(m_owner.m_hostSecret, std::string_view(given->second.data(), given->second.size())))
            return {grpc::StatusCode::UNAUTHENTICATED, "unknown peer"};
        // Both a requested failure and a server that is stopping reach the palette as UNAVAILABLE.
        if (!m_owner.admit(method, request))
            return {grpc::StatusCode::UNAVAILABLE, "failed on request"};
        m_owner.fillReply(method, reply);
        return grpc::Status::OK;
    }

    PaletteHostServer& m_owner;
};

PaletteHostServer::PaletteHostServer()
    : m_hostSecret(orv::rpc::makePeerSecret())
    , m_paletteSecret(orv::rpc::makePeerSecret())
    , m_service(std::make_unique<Service>(*this))
{
    grpc::ServerBuilder builder;
    // Port 0 lets the system pick a free port, which BuildAndStart() writes to m_port.
    builder.AddListeningPort("[::1]:0", grpc::InsecureServerCredentials(), &m_port);
    builder.RegisterService(m_service.get());
    m_server = builder.BuildAndStart();
    // Leaves 0 as the port when the server could not start.
    if (!m_server)
        m_port = 0;
}

PaletteHostServer::~PaletteHostServer()
{
    stop();
}

// Held calls must be let go before the shutdown: they wait on m_changed, which gRPC's deadline
// does not end, so Wait() would otherwise not return. A second call, such as the destructor's
// after an explicit stop, finds no server and does nothing more.
void PaletteHostServer::stop()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_server) {
        m_server->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(2));
        m_server->Wait();
        m_server.reset();
    }
}

// New() makes a message of the same concrete type, so the caller's reply need not live on. A later
// reply for the same method replaces the earlier one.
void PaletteHostServer::setReply(const std::string& method, const google::protobuf::Message& reply)
{
    std::shared_ptr<google::protobuf::Message> copy(reply.New());
    copy->CopyFrom(reply);
    std::lock_guard lock(m_lock);
    m_replies[method] = std::move(copy);
}

void PaletteHostServer::setTypeId(const std::string& name, std::uint64_t id)
{
    std::lock_guard lock(m_lock);
    m_typeIds[name] = id;
}

std::map<std::string, std::uint64_t> PaletteHostServer::typeIds() const
{
    std::lock_guard lock(m_lock);
    return m_typeIds;
}

// Counts add up: 2 and then 1 for "Ping" make the next three Ping calls fail.
void PaletteHostServer::failNext(const std::string& method, int times)
{
    std::lock_guard lock(m_lock);
    m_failNext[method] += times;
}

void PaletteHostServer::setBehaviour(const std::string& method, Behaviour behaviour)
{
    {
        std::lock_guard lock(m_lock);
        m_behaviours[method] = behaviour;
    }
    // Wakes the held calls so that they look at the new behaviour; without it a released call
    // would go on waiting.
    m_changed.notify_all();
}

void PaletteHostServer::release(const std::string& method)
{
    setBehaviour(method, Behaviour::Answer);
}

// Returns whether the call may be answered. The request is copied because gRPC's own message ends
// with the call, while the record stays.
bool PaletteHostServer::admit(const std::string& method, const google::protobuf::Message& request)
{
    std::shared_ptr<google::protobuf::Message> copy(request.New());
    copy->CopyFrom(request);
    std::unique_lock lock(m_lock);
    // Recorded before the call can fail or be held, so waitFor() also sees calls that have not
    // been answered or never will be.
    m_requests.push_back({method, std::move(copy)});
    m_changed.notify_all();
    if (auto fail = m_failNext.find(method); fail != m_failNext.end() && fail->second > 0) {
        --fail->second;
        return false;
    }
    // Looked up afresh at each wake, as setBehaviour() may have changed it meanwhile. A method
    // without an entry is answered at once.
    auto behaviour = [&] {
        const auto found = m_behaviours.find(method);
        return found == m_behaviours.end() ? Behaviour::Answer : found->second;
    };
    // The wait gives up m_lock while the call is held, so other calls and the setters can go on.
    m_changed.wait(lock, [&] { return m_stopping || behaviour() == Behaviour::Answer; });
    return !m_stopping;
}

void PaletteHostServer::setFilterLauncher(FilterLauncher launcher)
{
    std::lock_guard lock(m_lock);
    m_filterLauncher = std::move(launcher);
}

// Types are compared first because CopyFrom() between different message types is a fatal error in
// protobuf. With no reply set, or one of another type, the reply stays as it was.
void PaletteHostServer::fillReply(const std::string& method, google::protobuf::Message& reply) const
{
    std::lock_guard lock(m_lock);
    if (const auto scripted = m_replies.find(method);
        scripted != m_replies.end() && scripted->second->GetDescriptor() == reply.GetDescriptor())
        reply.CopyFrom(*scripted->second);
}

// The list is copied but the messages are shared with the record, so they must not be changed.
std::vector<PaletteHostServer::Request> PaletteHostServer::requests() const
{
    std::lock_guard lock(m_lock);
    return m_requests;
}

std::vector<PaletteHostServer::Request> PaletteHostServer::requests(const std::string& method) const
{
    std::lock_guard lock(m_lock);
    std::vector<Request> found;
    for (const auto& request : m_requests) {
        if (request.method == method)
            found.push_back(request);
    }
    return found;
}

// Counts since the server was made, not since this call, so a caller waiting for a new request
// passes the earlier number plus one. Returns false when the timeout passes first.
bool PaletteHostServer::waitFor(const std::string& method, std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] {
        std::size_t seen = 0;
        for (const auto& request : m_requests)
            seen += request.method == method;
        return seen >= count;
    });
}

std::string PaletteHostServer::readyAddress() const
{
    std::lock_guard lock(m_lock);
    // Searched from the back, so after a relaunch the newest palette's address is found. The cast
    // relies on admit() having stored a copy of the ClientReadyMessage under this method name.
    for (auto request = m_requests.rbegin(); request != m_requests.rend(); ++request) {
        if (request->method == "ReportClientIsReady")
            return static_cast<const ClientReadyMessage&>(*request->message).client_address();
    }
    return {};
}

} // namespace testhost
