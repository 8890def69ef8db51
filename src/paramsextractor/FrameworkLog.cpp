#include "paramsextractor/ParamsExtractor.h"

#include <orv/Logging.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace paramsextractor {
namespace {

std::atomic<int> g_warnings{0};

void onFrameworkLog(const char* category, int level, const char* format, va_list arguments)
{
    if (level < 1 || level > 4)
        return;
    char text[2048] = {};
    if (format && std::vsnprintf(text, sizeof text, format, arguments) < 0)
        text[0] = '\0';
    if (level >= 3)
        ++g_warnings;
    static const spdlog::level::level_enum levels[] = {spdlog::level::debug, spdlog::level::info,
                                                       spdlog::level::warn, spdlog::level::err};
    spdlog::log(levels[level - 1], "<{}> {}", category ? category : "", static_cast<const char*>(text));
}

} // namespace

void installFrameworkLog()
{
    Orv::SetLoggingToUseCallback(onFrameworkLog);
}

int frameworkWarningCount()
{
    return g_warnings.load();
}

} // namespace paramsextractor
