#pragma once

#include "testhost/PaletteHostServer.h"
#include "testhost/PaletteLogicClient.h"
#include "testhost/PaletteProcess.h"
#include "testhost/XDisplay.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace testhost {

// The palette's side of the test host: its service, its main window on the
// X server of the display (when there is one), the palette process it starts
// with the service's port, and its client of the palette's own service once
// the palette has reported ready.
class PaletteHost {
public:
    static constexpr const char* kWindowTitle = "Test Host";

    // The display's name such as ":1"; empty for $DISPLAY (or none).
    explicit PaletteHost(const std::string& display = {});

    PaletteHostServer& server() { return m_server; }
    XDisplay& display() { return m_display; }
    // The host's main window; 0 without an X server.
    std::uint32_t window() const { return m_window; }

    // Starts the palette with the service's port (or another argument list)
    // and the two secrets in its environment.
    void launch(const std::string& palette, const std::map<std::string, std::string>& environment = {});
    void launchWithArguments(const std::string& palette, const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment = {});
    PaletteProcess* process() { return m_process.get(); }

    // Waits for ReportClientIsReady and connects to the address it names.
    bool waitUntilReady(std::chrono::milliseconds timeout);
    PaletteLogicClient& palette() { return *m_client; }
    // Hands a run's settings to the running palette as an entry's last
    // edit, as a host does after a launch from the palette applied.
    std::function<void(const orv::vel3::rpc::StoreLastEditRequest&)> lastEditSink();

    // closeKestrel, then the palette's exit code; none when it did not end in time.
    std::optional<int> close(std::chrono::milliseconds timeout);

private:
    XDisplay m_display;
    PaletteHostServer m_server;
    std::uint32_t m_window = 0;
    std::unique_ptr<PaletteProcess> m_process;
    std::unique_ptr<PaletteLogicClient> m_client;
    std::size_t m_reportsBefore = 0;
};

} // namespace testhost
