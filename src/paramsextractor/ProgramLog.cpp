#include "paramsextractor/ParamsExtractor.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace paramsextractor {
namespace {

constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%^%l%$] [%!] [%s:%#] %v";

template <typename Sink>
void logThrough()
{
    auto console = std::make_shared<spdlog::logger>("paramsextractor", std::make_shared<Sink>());
    console->set_pattern(kPattern);
    spdlog::set_default_logger(console);
}

} // namespace

void installProgramLog()
{
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1)
        logToStandardError();
    else
        logThrough<spdlog::sinks::stdout_color_sink_mt>();
}

void logToStandardError()
{
    logThrough<spdlog::sinks::stderr_color_sink_mt>();
}

} // namespace paramsextractor
