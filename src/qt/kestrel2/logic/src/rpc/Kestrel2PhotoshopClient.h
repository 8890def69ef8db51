#pragma once

#include "filters/FilterDescription.h"

#include "hostServer.grpc.pb.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orv::vel3::rpc {

// How the palette reaches the host side beyond the address.
struct HostClientOptions {
    // Sent with every call: the one the host side handed over at start.
    std::string peerSecret;
    // A host that takes a call and never answers must not hold the palette:
    // every call but Ping (which brings its own) ends by this deadline.
    std::chrono::milliseconds callDeadline{3000};
    // A launch runs the filter's application, which the user may work in for long.
    std::chrono::milliseconds launchDeadline{std::chrono::hours(12)};
};

// The palette's client of the host side's service: one blocking call per
// operation. A failed call never throws; it yields the operation's default.
class Kestrel2PhotoshopClient {
public:
    // The sections are those the palette reads at start-up; the client fills
    // filter launches from them.
    Kestrel2PhotoshopClient(const std::string& address, const FilterSections& sections,
                            HostClientOptions options = {});

    // The low 32 bits of the host's id; 0 (with a warning) when the call fails.
    std::uint32_t StringIDToTypeID(const std::string& text);
    // 0 (with a warning) when the call fails.
    std::int64_t GetPhotoshopWID();
    // An empty reply when the call fails.
    CallFilterReply CallFilter(int section, int index, std::uint32_t eventId, bool lastEdit,
                               const QString& descriptor);
    void CallMetaPreset(const std::string& containerId, const std::string& presetName);
    // -1 when the call fails.
    std::int64_t DiscardFilter(bool value);
    void SelectMaskTool(bool whiteBrush, bool fillOrClear);
    void ApplyFilter(bool maskPrepared, bool keepLayer);
    // Whether the host answered within the time.
    bool Ping(int timeoutMs);
    void ReportClientIsReady(int port);
    bool IsHostElements();
    bool IsSmartLayer();
    void FocusPhotoshopWindow();

    // The request CallFilter sends; none when the section and index name no entry.
    std::optional<CallFilterRequest> buildCallFilterRequest(int section, int index, std::uint32_t eventId, bool lastEdit,
                                             const QString& descriptor) const;

private:
    std::unique_ptr<grpc::ClientContext> context(std::chrono::milliseconds deadline) const;

    std::unique_ptr<Kestrel2HostAppServer::Stub> m_stub;
    const FilterSections& m_sections;
    HostClientOptions m_options;
};

} // namespace orv::vel3::rpc
