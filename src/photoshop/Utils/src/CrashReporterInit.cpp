#include "photoshopUtils/CrashReporterInit.h"

#include <hostutils/CrashReporter.h>

#include <atomic>

namespace vel::photoshop {
namespace {
std::atomic<bool> loaded{false};
} // namespace

bool utilityLibraryLoaded()
{
    return loaded;
}

namespace detail {

bool loadUtilityLibrary(const void* ownCode)
{
    if (!loaded && loadUtilsLibrary(ownCode))
        loaded = true;
    return loaded;
}

std::shared_ptr<spdlog::sinks::sink> crashReporterSink(const void* ownCode)
{
    return ensureCrashReporterInit(moduleFileFor(ownCode).string());
}

} // namespace detail
} // namespace vel::photoshop
