// The hidden HDR merge service filter: writes a merged raw image, named by
// the played step's descriptor, into the current 32-bit RGB document.
#include "PluginExport.h"
#include "PluginState.h"

#include <hostutils/FilterRecordQueries.h>
#include <photoshopUtils/CrashReporterInit.h>

#include <spdlog/spdlog.h>

int DoStartHdr(FilterRecord* record)
{
    spdlog::info("HDR Merge service filter Start selector");
    if (record->depth != 32) {
        spdlog::error("Impossible to apply RAW data! Photoshop document depth is not 32 bits.");
        return hostNoErr;
    }
    if (record->planes != 3) {
        spdlog::error("Impossible to apply RAW data! Photoshop document in not RGB.");
        return hostNoErr;
    }
    vel::photoshop::applyRawImageData(record);
    return hostNoErr;
}

void DoContinueHdr(FilterRecord* record)
{
    spdlog::info("HDR Merge service filter Continue selector");
    endImageLoop(record);
}

extern "C" VZ_PLUGIN_EXPORT void HdrFilterMain(std::int16_t selector, void* parameterBlock, intptr_t*,
                                               std::int16_t* result)
{
    spdlog::info("HDR Merge service filter started. Selector: {}", selector);
    *result = hostNoErr;
    // This entry has no logging start-up, yet its calls need the utility
    // library from the plug-in's folder like every other entry's.
    if (!vel::photoshop::utilityLibraryLoaded())
        vel::photoshop::detail::loadUtilityLibrary(reinterpret_cast<const void*>(&DoStartHdr));
    auto* record = static_cast<FilterRecord*>(parameterBlock);
    if (selector == filterSelectorStart) {
        if (!vel::photoshop::utilityLibraryLoaded()) {
            *result = hostErrUserCanceled;
            return;
        }
        *result = static_cast<std::int16_t>(DoStartHdr(record));
    } else if (selector == filterSelectorContinue) {
        DoContinueHdr(record);
    }
}
