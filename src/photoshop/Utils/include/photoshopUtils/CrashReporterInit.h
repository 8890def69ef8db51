#pragma once

#include <hostutils/UtilsLibrary.h>
#include <vuz/logging/Logging.h>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>

namespace vel::photoshop {

// Forwards every record unchanged to the utility library's sink, which
// formats and stores it; the mutex serialises the plug-in's threads.
template <typename Mutex>
class nested_sink final : public spdlog::sinks::base_sink<Mutex> {
public:
    explicit nested_sink(std::shared_ptr<spdlog::sinks::sink> target) : target_(std::move(target)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& message) override { target_->log(message); }
    void flush_() override { target_->flush(); }

private:
    std::shared_ptr<spdlog::sinks::sink> target_;
};

// Whether the utility library was loaded from this plug-in's own folder;
// until it is, nothing may call into it.
bool utilityLibraryLoaded();

namespace detail {
bool loadUtilityLibrary(const void* ownCode);
std::shared_ptr<spdlog::sinks::sink> crashReporterSink(const void* ownCode);
} // namespace detail

// Makes sure the plug-in's logger of that name exists and is the default
// logger: once per process and name. It also loads the utility library
// from the plug-in's own folder, before the plug-in's first call into it.
template <typename Mutex = std::mutex>
void initCrashReporter(const std::string& loggerName)
{
    if (spdlog::get(loggerName))
        return;
    const void* ownCode = reinterpret_cast<const void*>(&initCrashReporter<Mutex>);
    if (!detail::loadUtilityLibrary(ownCode))
        return;
    const auto sink = detail::crashReporterSink(ownCode);
    if (!sink)
        return;
    auto logger = std::make_shared<spdlog::logger>(loggerName, std::make_shared<nested_sink<Mutex>>(sink));
    logger->set_level(vuz::logging::getConfiguredLogLevel(loggerName, spdlog::level::trace));
    // A host that ends abruptly loses no line of the plug-in's.
    logger->flush_on(spdlog::level::trace);
    spdlog::register_logger(logger);
    spdlog::set_default_logger(logger);
}

} // namespace vel::photoshop
