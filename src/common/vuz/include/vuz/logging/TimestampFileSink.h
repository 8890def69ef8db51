#pragma once

#include <cstddef>
#include <mutex>
#include <spdlog/details/file_helper.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <string>

namespace vuz::logging {

// A file sink that writes one time-stamped file per run, keeps at most
// maxFiles files of its base name and stops logging for good at maxSize bytes.
template <typename Mutex>
class timestamp_file_sink final : public spdlog::sinks::base_sink<Mutex> {
public:
    // Removes surplus old files of the base name, then opens the time-stamped file.
    timestamp_file_sink(const std::wstring& fileName, unsigned maxFiles, unsigned maxSize);

    // The name of the file being written.
    std::wstring filename();

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

private:
    void removeOldFiles() const;
    void writeLimitLineAndClose();

    unsigned m_maxSize;
    std::size_t m_currentSize = 0;
    unsigned m_maxFiles;
    std::wstring m_baseFileName;
    spdlog::details::file_helper m_file;
    bool m_closed = false;
};

using timestamp_file_sink_mt = timestamp_file_sink<std::mutex>;
using timestamp_file_sink_st = timestamp_file_sink<spdlog::details::null_mutex>;

extern template class timestamp_file_sink<std::mutex>;
extern template class timestamp_file_sink<spdlog::details::null_mutex>;

} // namespace vuz::logging
