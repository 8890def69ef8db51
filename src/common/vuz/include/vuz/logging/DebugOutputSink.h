#pragma once

#include <mutex>
#include <os/Desktop.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <string_view>

namespace spdlog::sinks {

// Writes every formatted line to the debugger output of the process.
template <typename Mutex>
class utf8_msvc_sink final : public base_sink<Mutex> {
public:
    utf8_msvc_sink() = default;

protected:
    void sink_it_(const details::log_msg& msg) override
    {
        memory_buf_t formatted;
        this->formatter_->format(msg, formatted);
        os::debuggerOutput(std::string_view(formatted.data(), formatted.size()));
    }

    void flush_() override {}
};

using utf8_msvc_sink_mt = utf8_msvc_sink<std::mutex>;
using utf8_msvc_sink_st = utf8_msvc_sink<details::null_mutex>;

} // namespace spdlog::sinks
