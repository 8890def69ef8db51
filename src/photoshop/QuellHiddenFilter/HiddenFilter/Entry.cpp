// The exported entry of one hidden filter; VEL7_DELIVERABLE picks which.
#include <hostsdk/FilterRecord.h>
#include <hostsdk/PluginResources.h>
#include <hostutils/FilterRecordQueries.h>
#include <hostutils/UtilsLibrary.h>

#include <spdlog/spdlog.h>
#include <vuz/logging/Logging.h>

#include <atomic>
#include <cstring>
#include <new>

#include "Deliverables.h"
#include "Exceptions.h"

namespace {

constexpr const sDeliverable& kDeliverable = kDeliverables[VEL7_DELIVERABLE];
using tFilter = std::tuple_element_t<VEL7_DELIVERABLE, tDeliverableFilters>;

cFilter* CreateFilter()
{
    FilterRecord* record = sHostCall::record;
    HostHandle handle = record->handleProcs->newProc(int32_t(sizeof(tFilter)));
    *sHostCall::data = reinterpret_cast<intptr_t>(handle);
    if (!handle)
        return nullptr;
    void* block = record->handleProcs->lockProc(handle, 1);
    if (!block) {
        record->handleProcs->disposeProc(handle);
        *sHostCall::data = 0;
        return nullptr;
    }
    std::memset(block, 0, sizeof(tFilter));
    return new (block) tFilter();
}

cFilter* GetFilter(int16_t* result, intptr_t* data, FilterRecord* record)
{
    sHostCall::record = record;
    sHostCall::data = data;
    sHostCall::result = result;
    if (*data == 0)
        return CreateFilter();
    return static_cast<cFilter*>(record->handleProcs->lockProc(reinterpret_cast<HostHandle>(*data), 1));
}

// The utility library is loaded on the first host call of the process; the
// later calls, one per tile, do not look for it again (finding the plug-in's
// own file takes tens of microseconds, a twentieth of a tile's work on all cores).
bool utilsLibraryLoaded(const void* ownCode)
{
    static std::atomic<bool> loaded{false};
    if (!loaded)
        loaded = vel::photoshop::loadUtilsLibrary(ownCode);
    return loaded;
}

// A run that failed ends here: the host stops asking for tiles, and the object
// goes, so that nothing of the failed run stays behind.
void AbandonRun(cFilter* filter, FilterRecord* record, int16_t* result)
{
    *result = hostErrMemory;
    record->inRect = record->outRect = record->maskRect = HostRect{};
    record->inLoPlane = record->inHiPlane = record->outLoPlane = record->outHiPlane = 0;
    if (filter)
        cFilter::DeleteInHandle(filter);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void ENTRYPOINT(int16_t selector, void* block, intptr_t* data,
                                                       int16_t* result)
{
    vuz::logging::initLogging(L"hiddenFilter.log", "app", spdlog::level::trace);
    // The about call's block is no filter record: it is not read as one.
    if (selector == filterSelectorAbout) {
        spdlog::debug("ENTRYPOINT selector:{} ", selector);
        return;
    }
    auto* record = static_cast<FilterRecord*>(block);
    if (!utilsLibraryLoaded(reinterpret_cast<const void*>(&ENTRYPOINT))) {
        spdlog::error("Cannot load {}", vel::photoshop::kUtilsLibraryFileName);
        *result = hostErrUserCanceled;
        return;
    }
    if (vel::photoshop::isDescriptorCleanupRequested(record)) {
        vel::photoshop::cleanupDescriptor(record);
        spdlog::info("cleanupDescriptor");
        *result = hostErrUserCanceled;
        return;
    }
    spdlog::debug("ENTRYPOINT selector:{} ", selector);
    cFilter* filter = GetFilter(result, data, record);
    if (!filter) {
        *result = hostErrMemory;
        return;
    }
    try {
        filter->HandleSelector(selector, record, data, result);
    } catch (VEL_STD::cException* e) {
        spdlog::error("selector {}: {}", selector, e->what());
        delete e;
        AbandonRun(*data ? filter : nullptr, record, result);
    } catch (const std::bad_alloc&) {
        spdlog::error("selector {}: out of memory", selector);
        AbandonRun(*data ? filter : nullptr, record, result);
    }
}

__attribute__((visibility("default"))) const PluginResource* PluginResources(int32_t* count)
{
    return HiddenFilterResources(kDeliverable, count);
}
}
