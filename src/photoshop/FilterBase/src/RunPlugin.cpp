// One application run: the protocol server, the application process, the
// wait and the verdict.
#include "RunPlugin.h"

#include "ApplicationProcess.h"
#include "DescriptorKeys.h"
#include "PluginState.h"
#include "ResultRules.h"

#include <hostutils/Descriptors.h>
#include <hostutils/FilterRecordQueries.h>
#include <photoshopUtils/BroadcastWindow.h>
#include <vuz/PluginUtils.h>
#include <vuz/Utf8.h>

#include <spdlog/spdlog.h>

#include <memory>
#include <stdexcept>

namespace rpc = orv::vel4::rpc;

namespace {

// A server parked by this process on the descriptor's port, else a new one.
std::unique_ptr<rpc::PluginServer> serverFor(const vel::photoshop::ReadDescriptor* descriptor)
{
    // A null descriptor or one without the port key falls through to a new server. So does a port
    // that retrieveServer does not find in this process, for example one stored in a step that was
    // recorded in an earlier session, and that case leaves a warning.
    if (descriptor && descriptor->hasParamImpl(PLUGIN_SERVER_PORT)) {
        const int port = descriptor->getIntParamImpl(PLUGIN_SERVER_PORT);
        if (auto server = rpc::PluginServer::retrieveServer(port)) {
            spdlog::debug("Using server on port {}", port);
            return server;
        }
        spdlog::warn("No server of this process on port {}", port);
    }
    spdlog::debug("Using new server");
    return std::make_unique<rpc::PluginServer>();
}

// Gives one of three results: the process the descriptor names, an empty ApplicationProcess when
// there is no path to start, or a newly started application. The process id is looked at first, so
// an empty pluginPath does not matter to an attached run. The caller asks only when the server has
// a port, because the port becomes the "-h" argument of the new process.
ApplicationProcess applicationFor(const FilterRecord* record, const vel::photoshop::ReadDescriptor* descriptor,
                                  const rpc::PluginServer& server, const std::wstring& pluginPath)
{
    if (descriptor && descriptor->hasParamImpl(PLUGIN_PID)) {
        const pid_t pid = descriptor->getIntParamImpl(PLUGIN_PID);
        // A recorded step must not make the host wait on, or end, any process.
        if (!runsRegisteredApplication(pid))
            throw std::runtime_error("OpenProcess() failed: process " + std::to_string(pid) +
                                     " runs no registered application");
        // Attaching starts nothing and passes no arguments. The exception above leaves runPlugin
        // as well, so a refused process id ends the run before any image data is given to the
        // server.
        return ApplicationProcess::attach(pid);
    }
    if (pluginPath.empty())
        return {};
    // The child learns the port and the UI choice from its arguments, while the peer secret is
    // handed to start() apart from that list.
    return ApplicationProcess::start(
        vuz::toUtf8(pluginPath),
        {"-h", std::to_string(server.getPort()), "--showUI", vel::photoshop::isUIRequested(record) ? "1" : "0"},
        server.peerSecret());
}

} // namespace

// The server is made first because a started application needs its port and secret. After that
// come the image data, the wait, the host's queued messages and the verdict. The server lives
// until the function returns, as status, parameters, filter name and apply options are read from
// it after the process has ended.
RunResult runPlugin(FilterRecord* record, const std::string& imageFilePath, const std::string& profileFilePath,
                    const std::string& productName)
{
    const auto descriptor = vel::photoshop::createReadDescriptor(record);
    const auto server = serverFor(descriptor.get());
    const std::wstring pluginPath = vuz::getPluginPath(productName);
    ApplicationProcess process;
    // With port 0 the application would have nothing to connect to, so process stays empty and the
    // run ends at the valid() check below.
    if (server->getPort() != 0)
        process = applicationFor(record, descriptor.get(), *server, pluginPath);

    // Needed before the parameters are fetched, since smartLayer is an argument of that call, and
    // again below to decide whether they are kept.
    const auto runOptions = vel::photoshop::getPluginRunOptions(record);
    bool legacy = false;
    std::string parameters = vel::photoshop::fetchFilterParameters(record, runOptions.smartLayer, legacy);
    const auto xmp = vel::photoshop::getXMPData(record);
    const std::string documentName = vel::photoshop::getCurrentDocumentName(record);
    const std::string documentPath = vel::photoshop::getCurrentDocumentPath(record);
    // Logged before the parameters may be cleared, so paramsSize is the stored size and can be
    // above zero although the server then receives an empty string.
    spdlog::info("runPlugin: plugin run info: {} ; paramsSize: {} docName: {} docPath: {} tempFile: {}", runOptions,
                 parameters.size(), documentName, documentPath, imageFilePath);
    // A run from the host's menu starts without the stored corrections.
    if (!runOptions.smartLayer && !runOptions.paletteCall && vel::photoshop::isUIRequested(record)) {
        parameters.clear();
        spdlog::trace("Filter parameters has been cleaned up.");
    }

    const auto size = vel::photoshop::getImageSize(record);
    // imageHRes is a 16.16 fixed-point number and the shift keeps its whole part: 300 pixels per
    // inch arrive as 19660800, and 19660800 >> 16 is 300. A fraction is dropped, so 72.5 becomes
    // 72.
    server->setImageInfo(imageFilePath, size.width, size.height, record->depth, documentName, documentPath, xmp,
                         record->imageHRes >> 16, parameters, legacy);
    server->setColorProfileInfo(profileFilePath);
    server->setRunOptions(runOptions, vel::photoshop::checkAutomationPlugInsSupport(record), runOptions.smartLayer);
    vel::photoshop::BroadcastWindow::instance();

    RunResult result;
    if (!process.valid()) {
        spdlog::info("runPlugin: pluginPath: {}  and pluginServer.getPort(): {}", vuz::toUtf8(pluginPath),
                     server->getPort());
        // No process means nothing to wait for: the caller gets the default result, with code 0,
        // no exit code and empty strings, and the event queue is left alone.
        return result;
    }
    // The wait blocks this thread, so host messages pile up during it. They are dispatched right
    // afterwards, before the status is read.
    const std::optional<int> exitCode = process.wait();
    finalizeEventsQueue();
    const auto status = server->returnStatus();
    // An attached process's exit code is its parent's to read.
    if (exitCode && statusContradictsExitCode(status.successful, *exitCode))
        spdlog::warn("Exit code != return status: {} != {}", *exitCode, status.successful);
    result.code = runCodeFromStatus(status.successful, status.brushMode);
    result.exitCode = exitCode;
    // A run left by its person (Cancel, the window closed) brings nothing back
    // and is no failure.
    if (!status.successful && runWithoutResultFailed(vel::photoshop::isUIRequested(record), exitCode))
        spdlog::warn("Child process failed. App return code: {}, return code: {}", exitCode.value_or(-1), result.code);
    else if (!status.successful)
        spdlog::info("The application was cancelled: nothing to apply. App return code: {}, return code: {}",
                     exitCode.value_or(-1), result.code);
    else
        spdlog::info("Plugin finished succesfully.. Return code: {}, exit_code: {}", result.code,
                     exitCode.value_or(-1));
    // Copied whatever the status was, so a caller has to look at code before using these values.
    result.parameters = server->getFilterParameters();
    result.filterName = server->getFilterName();
    result.applyOptions = server->getApplyOptions();
    return result;
}

void finalizeEventsQueue()
{
    spdlog::info("finalizeEventsQueue() started.");
    vel::photoshop::BroadcastWindow::dispatchThreadMessages();
    SPBasicSuite* basic = currentBasicSuite();
    const void* suite = nullptr;
    // A missing basic suite is turned into hostErrSuiteMissing, so both failures share one branch.
    // A successful call that yields a null suite lands there too, and nothing is released because
    // nothing usable was acquired.
    const HostErr error =
        basic ? basic->AcquireSuite(kHostUIHooksSuite, kHostUIHooksSuiteVersion, &suite) : hostErrSuiteMissing;
    if (error != hostNoErr || !suite) {
        spdlog::error("finalizeEventsQueue() can't aquire hooks with error {}", error);
    } else {
        const auto* hooks = static_cast<const HostUIHooksSuite*>(suite);
        auto& window = vel::photoshop::BroadcastWindow::instance();
        window.show();
        // The window handle comes from the acquired suite, so this has to stay ahead of
        // ReleaseSuite, after which hooks must not be used.
        vel::photoshop::setForegroundWindow(static_cast<vel::photoshop::WindowHandle>(hooks->MainAppWindow()));
        basic->ReleaseSuite(kHostUIHooksSuite, kHostUIHooksSuiteVersion);
    }
    spdlog::info("finalizeEventsQueue() finished.");
}
