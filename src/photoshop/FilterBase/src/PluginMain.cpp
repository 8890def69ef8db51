// The entries of the filter plug-in: one per application, each passing its
// application's product name to the common dispatcher, and the hidden HDR
// merge service filter.
#include "ApplicationProcess.h"
#include "DoStart.h"
#include "PluginExport.h"
#include "PluginState.h"

#include <hostutils/FilterRecordQueries.h>
#include <hostutils/PluginServer.h>
#include <photoshopUtils/BroadcastWindow.h>
#include <photoshopUtils/CrashReporterInit.h>
#include <vuz/PluginUtils.h>
#include <vuz/Utf8.h>

#include <spdlog/spdlog.h>

#include <filesystem>

namespace {

FilterRecord* gFilterRecord = nullptr;
SPBasicSuite* gBasicSuite = nullptr;

constexpr HostRect kEmptyRect{0, 0, 0, 0};
constexpr HostRect32 kEmptyRect32{0, 0, 0, 0};

} // namespace

FilterRecord* currentFilterRecord()
{
    return gFilterRecord;
}

SPBasicSuite* currentBasicSuite()
{
    return gBasicSuite;
}

void setCurrentFilterRecord(FilterRecord* record)
{
    gFilterRecord = record;
}

void setCurrentBasicSuite(SPBasicSuite* basic)
{
    gBasicSuite = basic;
}

void endImageLoop(FilterRecord* record)
{
    record->inRect = kEmptyRect;
    record->outRect = kEmptyRect;
    record->maskRect = kEmptyRect;
    if (BigDocumentData* big = record->bigDocumentData) {
        big->PluginUsing32BitCoordinates = 1;
        big->inRect32 = kEmptyRect32;
        big->outRect32 = kEmptyRect32;
        big->maskRect32 = kEmptyRect32;
    }
}

int DoAbout(const std::string& productName)
{
    const std::wstring pluginPath = vuz::getPluginPath(productName);
    if (pluginPath.empty()) {
        spdlog::warn("DoAbout: empty pluginPath");
        return hostErrUserCanceled;
    }
    try {
        orv::vel4::rpc::PluginServer server;
        auto child = ApplicationProcess::start(vuz::toUtf8(pluginPath),
                                               {"-h", std::to_string(server.getPort()), "--aboutMode"},
                                               server.peerSecret());
        const int exitCode = child.wait().value_or(-1);
        vel::photoshop::setForegroundWindow(vel::photoshop::BroadcastWindow::instance().handle());
        if (exitCode != 0) {
            spdlog::warn("Child process failed. App return code: {}", exitCode);
            return hostErrUserCanceled;
        }
        spdlog::info("Plugin finished succesfully.. Return code: {}", exitCode);
        return hostNoErr;
    } catch (...) {
        spdlog::error("failed to create child process");
        return hostErrUserCanceled;
    }
}

void PluginMain(std::int16_t selector, void* parameterBlock, intptr_t*, std::int16_t* result,
                const std::string& productName)
{
    vel::photoshop::initCrashReporter<std::mutex>("VelZuradezudi");
    // Every operation needs the utility library: without it the call fails
    // before anything calls into it.
    if (!vel::photoshop::utilityLibraryLoaded()) {
        spdlog::error("The utility library {} cannot be loaded from the plug-in's folder",
                      vel::photoshop::kUtilsLibraryFileName);
        *result = hostErrUserCanceled;
        return;
    }
    spdlog::info("PluginMain() started. Selector: {}; Name: {}", selector, productName);
    auto* record = static_cast<FilterRecord*>(parameterBlock);
    setCurrentFilterRecord(record);
    if (selector != filterSelectorAbout)
        setCurrentBasicSuite(record->sSPBasic);
    *result = hostNoErr;
    // Nothing may leave the entry into the host, whose call it would end.
    try {
        switch (selector) {
        case filterSelectorAbout:
            *result = static_cast<std::int16_t>(DoAbout(productName));
            break;
        case filterSelectorStart:
            *result = static_cast<std::int16_t>(DoStart(record, productName));
            break;
        case filterSelectorContinue:
            endImageLoop(record);
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        spdlog::error("PluginMain() failed: {}", error.what());
        *result = hostErrUserCanceled;
    }
}

#define VZ_APPLICATION_ENTRY(entry, product)                                                                 \
    extern "C" VZ_PLUGIN_EXPORT void entry(std::int16_t selector, void* parameterBlock, intptr_t* data,      \
                                           std::int16_t* result)                                             \
    {                                                                                                        \
        PluginMain(selector, parameterBlock, data, result, product);                                         \
    }

VZ_APPLICATION_ENTRY(ZozuraPluginMain, "analoglumo")
VZ_APPLICATION_ENTRY(ColorPluginMain, "colorlumo")
VZ_APPLICATION_ENTRY(QuellPluginMain, "quellapp")
VZ_APPLICATION_ENTRY(HDRPluginMain, "hdrlumo")
VZ_APPLICATION_ENTRY(Zrt4osPluginMain, "sharpenout")
VZ_APPLICATION_ENTRY(Zrt4rpsPluginMain, "veradoreza")
VZ_APPLICATION_ENTRY(DuvuroPluginMain, "silverlumo")
VZ_APPLICATION_ENTRY(TamberPluginMain, "tamberapp")
