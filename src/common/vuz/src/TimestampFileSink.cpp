#include "vuz/logging/TimestampFileSink.h"

#include "vuz/Utf8.h"
#include "vuz/logging/Logging.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

namespace fs = std::filesystem;

namespace vuz::logging {
namespace {

std::wstring toGenericForm(std::wstring name)
{
    std::replace(name.begin(), name.end(), L'\\', L'/');
    return name;
}

} // namespace

template <typename Mutex>
timestamp_file_sink<Mutex>::timestamp_file_sink(const std::wstring& fileName, unsigned maxFiles, unsigned maxSize)
    : m_maxSize(maxSize), m_maxFiles(maxFiles), m_baseFileName(toGenericForm(fileName))
{
    removeOldFiles();
    m_file.open(toUtf8(makeTimestampedFileName(m_baseFileName)));
    m_currentSize = m_file.size();
}

template <typename Mutex>
std::wstring timestamp_file_sink<Mutex>::filename()
{
    std::lock_guard<Mutex> lock(this->mutex_);
    return fromUtf8(m_file.filename());
}

template <typename Mutex>
void timestamp_file_sink<Mutex>::removeOldFiles() const
{
    const fs::path base(toUtf8(m_baseFileName));
    fs::path folder = base.parent_path();
    if (folder.empty())
        folder = ".";
    // A folder that does not exist yet holds no old files; opening creates it.
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return;

    // Descending names put the newest time stamp first.
    std::map<std::wstring, fs::path, std::greater<>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError))
            files.emplace(fromUtf8(entry.path().filename().generic_string()), entry.path());
    }

    const auto [stem, extension] = spdlog::details::file_helper::split_by_extension(base.filename().string());
    const std::wstring prefix = fromUtf8(stem) + L".";
    const std::wstring suffix = fromUtf8(extension);
    // A count of zero keeps every file.
    if (m_maxFiles == 0)
        return;
    unsigned kept = 0;
    for (const auto& [name, path] : files) {
        if (!std::wstring_view(name).starts_with(prefix) || !std::wstring_view(name).ends_with(suffix))
            continue;
        if (kept < m_maxFiles - 1) {
            ++kept;
            continue;
        }
        std::error_code removeError;
        fs::remove(path, removeError);
    }
}

template <typename Mutex>
void timestamp_file_sink<Mutex>::sink_it_(const spdlog::details::log_msg& msg)
{
    // Throws once the file is closed; the logger's error handling absorbs it.
    if (m_file.size() >= m_maxSize)
        return;
    spdlog::memory_buf_t formatted;
    this->formatter_->format(msg, formatted);
    m_currentSize += formatted.size();
    m_file.write(formatted);
    // The line is written normally while it leaves at least its own length free.
    if (m_currentSize + formatted.size() <= m_maxSize)
        return;
    writeLimitLineAndClose();
}

template <typename Mutex>
void timestamp_file_sink<Mutex>::writeLimitLineAndClose()
{
    const spdlog::details::log_msg limit("app", spdlog::level::critical, kLogFileLimitMessage);
    spdlog::memory_buf_t formatted;
    this->formatter_->format(limit, formatted);
    m_file.write(formatted);
    m_file.close();
    m_closed = true;
}

template <typename Mutex>
void timestamp_file_sink<Mutex>::flush_()
{
    // A closed stream must not be flushed: fflush(nullptr) would flush every stream of the process.
    if (!m_closed)
        m_file.flush();
}

template class timestamp_file_sink<std::mutex>;
template class timestamp_file_sink<spdlog::details::null_mutex>;

} // namespace vuz::logging
