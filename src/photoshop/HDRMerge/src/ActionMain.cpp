// The automation entry of the HDR merge: offers the host's open documents to
// the merge application, exports those it asks for while it runs, and
// brings the merged result back.
#include "MergeRun.h"
#include "PhotoshopHDRAction.h"

#include <hostsdk/Automation.h>
#include <hostutils/PluginServer.h>
#include <os/KnownFolders.h>
#include <photoshopUtils/BroadcastWindow.h>
#include <photoshopUtils/CrashReporterInit.h>
#include <vuz/Utf8.h>

#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;
namespace rpc = orv::vel4::rpc;
using vel::photoshop::PhotoshopHDRAction;

namespace {

// The error given to the host when the utility library is not loaded or when the merge ends in an
// exception.
constexpr std::int32_t kParm = HOST_FOURCC('P', 'a', 'r', 'm');
constexpr const char* kTmpFolderName = "HDRLumoPro3_Tmp";

// Only builds the path; the folder is created by the first conversion and removed with the action
// object. The exception for a missing temporary folder is caught in actionMain and becomes kParm.
fs::path runFolder()
{
    const fs::path temp = os::privateTempFolder();
    if (temp.empty())
        throw std::runtime_error("no temporary folder");
    return temp / kTmpFolderName;
}

// One whole merge; the objects of the run end before it returns, the
// server first.
std::int32_t runMerge(PSActionsPlugInMessage* message)
{
    // The server's callback holds references to loop and action, so both must outlive the server.
    // The order of these three declarations matters: when an exception or an early return unwinds
    // the function, they are destroyed in reverse, which is the same order as the explicit resets
    // below.
    auto action = std::make_unique<PhotoshopHDRAction>(message, runFolder());
    auto loop = std::make_unique<vel::photoshop::hdr::TaskLoop>();
    auto server = std::make_unique<rpc::PluginServer>();
    server->setTIFFConverterCallback(vel::photoshop::hdr::conversionCallback(*loop, *action));
    vel::photoshop::BroadcastWindow::instance();

    // This call also records the offered texts inside the action, and convertToTIFFs refuses
    // whatever is not among them. It therefore has to come before the application can ask for a
    // conversion.
    const std::vector<std::string> documents = action->getOpenDocuments();
    server->setHdrOutputDir(action->tmpDir().string());
    for (std::size_t i = 0; i < documents.size(); ++i)
        server->addPsDocument({static_cast<std::uint32_t>(i), documents[i]});

    // Without the application nothing was merged: nothing to import.
    std::error_code missing;
    // The error_code overload keeps a failing file check from throwing; it simply counts as no
    // application.
    if (action->pluginPath().empty() || !fs::is_regular_file(action->pluginPath(), missing) || server->getPort() == 0) {
        spdlog::error("actionMain. No hdrlumo to run (path \"{}\", port {})", action->pluginPath().string(),
                      server->getPort());
        return hostErrUserCanceled;
    }
    // Blocks until the application has ended, serving its conversions meanwhile. A failure and a
    // cancelled merge look the same to the host, and in both cases the files exported so far go
    // with the action.
    if (!vel::photoshop::hdr::runApplication(*action, *server, *loop)) {
        server.reset();
        loop.reset();
        action.reset();
        return hostErrUserCanceled;
    }

    rpc::PluginApplyOptions options = server->getApplyOptions();
    spdlog::info("actionMain. asSmartObject: {}, nextPluginName: {}", options.useSmartObject, options.nextPluginName);
    // Stays null when the message or its action parameters are absent; the name of the next
    // plug-in is then not written.
    HostDescriptor descriptor =
        message && message->actionParameters ? message->actionParameters->descriptor : nullptr;
    if (!options.nextPluginName.empty() && descriptor)
        action->writeNextPluginName(descriptor, options.nextPluginName);
    const std::string parameters = server->getFilterParameters();
    options = server->getApplyOptions();
    // Must run before action.reset(), because the result lies in the temporary folder that the
    // action's destructor deletes.
    action->openResultFileInPS(vuz::fromUtf8(options.documentName), options.useSmartObject, parameters, options.width,
                               options.height);
    action->callHDRFilterClrDesc();
    server.reset();
    loop.reset();
    action.reset();
    return hostNoErr;
}

} // namespace

// Callers and selectors other than the automation "do it" are answered with hostNoErr and run
// nothing. Exceptions are caught here, as they must not pass through a C entry point into the
// host.
extern "C" __attribute__((visibility("default"))) std::int32_t actionMain(const char* caller, const char* selector,
                                                                          void* message)
{
    vel::photoshop::initCrashReporter("HDR");
    // Every operation needs the utility library: without it nothing is run.
    if (!vel::photoshop::utilityLibraryLoaded())
        return kParm;
    std::int32_t result = hostNoErr;
    auto* plugInMessage = static_cast<PSActionsPlugInMessage*>(message);
    SPBasicSuite* basic = plugInMessage ? plugInMessage->basic : nullptr;
    // A null string or a missing basic suite compares as different, so a null message runs no
    // merge and returns hostNoErr.
    const auto same = [basic](const char* a, const char* b) { return a && basic && basic->IsEqual(a, b); };
    if (same(caller, kHostAutomationCaller)) {
        spdlog::info("actionMain. Photoshop Caller, selector: {}", selector ? selector : "NULL");
        if (same(selector, kHostAutomationDoIt)) {
            try {
                // If runMerge throws, this assignment does not happen and result is still
                // hostNoErr, which is why the handlers replace it with kParm. A cancelled run
                // returns at once, without the closing log line.
                result = runMerge(plugInMessage);
                if (result == hostErrUserCanceled)
                    return result;
            } catch (const std::exception& e) {
                spdlog::critical("Failed to run actionMain(): {}", e.what());
                if (result == hostNoErr)
                    result = kParm;
            } catch (...) {
                spdlog::critical("Failed to run actionMain(): unknown exception");
                if (result == hostNoErr)
                    result = kParm;
            }
        }
    }
    spdlog::info("actionMain. error code: {}", result);
    return result;
}
