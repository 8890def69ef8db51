/*
 * Plays the host for a palette process: it opens a window, announces its id through the server and
 * starts the palette with the secrets in its environment. waitUntilReady must succeed after a
 * launch before last edits or a close request reach the palette.
 */
#include "testhost/PaletteHost.h"

#include "rpc/PalettePeerSecret.h"

#include <unistd.h>

namespace testhost {

using namespace orv::vel3::rpc;

PaletteHost::PaletteHost(const std::string& display) : m_display(display)
{
    m_window = m_display.createWindow(kWindowTitle, ::getpid());
    PhotoshopWIDReply window;
    window.set_photoshop_wid(std::int64_t(m_window));
    m_server.setReply("GetPhotoshopWID", window);
}

void PaletteHost::launch(const std::string& palette, const std::map<std::string, std::string>& environment)
{
    launchWithArguments(palette, {std::to_string(m_server.port())}, environment);
}

void PaletteHost::launchWithArguments(const std::string& palette, const std::vector<std::string>& arguments,
                                      const std::map<std::string, std::string>& environment)
{
    std::map<std::string, std::string> variables = environment;
    variables[kHostSecretEnvironmentVariable] = m_server.hostSecret();
    variables[kPaletteSecretEnvironmentVariable] = m_server.paletteSecret();
    // The old client belongs to the previous process. Reports are counted before the new process
    // starts, so an early one is not missed: after one earlier report, waitUntilReady waits for
    // the second.
    m_client.reset();
    m_reportsBefore = m_server.requests("ReportClientIsReady").size();
    m_process = std::make_unique<PaletteProcess>(palette, arguments, variables);
}

bool PaletteHost::waitUntilReady(std::chrono::milliseconds timeout)
{
    if (!m_server.waitFor("ReportClientIsReady", m_reportsBefore + 1, timeout))
        return false;
    m_client = std::make_unique<PaletteLogicClient>(m_server.readyAddress(), m_server.paletteSecret());
    return true;
}

std::function<void(const StoreLastEditRequest&)> PaletteHost::lastEditSink()
{
    // The client is looked up on each call, so the sink may be made before the palette is ready;
    // until then edits are dropped. It must not outlive this object.
    return [this](const StoreLastEditRequest& request) {
        if (m_client)
            m_client->saveLastEdit(request);
    };
}

std::optional<int> PaletteHost::close(std::chrono::milliseconds timeout)
{
    if (m_client)
        m_client->call("closeKestrel", {});
    return m_process ? m_process->waitForExit(timeout) : std::nullopt;
}

} // namespace testhost
