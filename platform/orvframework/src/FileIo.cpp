/*
 * Reads whole files, creates new ones and replaces existing ones by way of a temporary file.
 * Functions that can fail return false and put a message in the error string. Replacing goes in
 * order: Open, write through the descriptor, then Commit, which renames the temporary file over
 * the target; without a successful Commit the destructor deletes it and the target stays as it
 * was.
 */
#include "FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv::detail {

namespace {

std::string SystemError()
{
    // Depends on errno, so it has to run before another system call can change it.
    return std::strerror(errno);
}

mode_t CurrentUmask()
{
    // umask() cannot be read without changing it, which would race with
    // other threads; the kernel reports it in the status file.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The number is octal and follows the 6 characters of "Umask:"; strtoul skips the blank
        // between them, so "0022" gives 022.
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

bool WriteAll(int fd, const void* bytes, std::size_t count)
{
    const auto* cursor = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
        // interrupted by a signal is repeated.
        const ssize_t written = ::write(fd, cursor, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        cursor += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError();
        return false;
    }
    struct stat info {};
    // Checks the opened descriptor, not the path, so the answer holds for the very file being
    // read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return false;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        error = "file too large";
        ::close(fd);
        return false;
    }
    // The size is fixed at this point: data appended later is not read, and an earlier end of file
    // is an error. An empty file succeeds with no bytes.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? SystemError() : "file shrank while being read";
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return true;
}

bool WriteNewFile(const std::string& path, const void* bytes, std::size_t count, std::string& error)
{
    // O_EXCL makes the call fail when the path already exists, so nothing is overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = SystemError();
        return false;
    }
    const bool written = WriteAll(fd, bytes, count);
    // Some file systems report a failed write only at close, so its result counts as well.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = SystemError();
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

ReplacingFile::ReplacingFile(std::string target) : m_target(std::move(target)) {}

ReplacingFile::~ReplacingFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // After a successful Commit the temporary name no longer belongs to this object and must not
    // be deleted.
    if (!m_committed && !m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

bool ReplacingFile::Open(std::string& error)
{
    // The temporary file sits beside the target, because rename works only within one file system.
    std::string pattern = m_target + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkostemp replaces the X characters in place and needs a writable, zero-terminated buffer.
    name.push_back('\0');
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0) {
        error = SystemError();
        return false;
    }
    m_temporary = name.data();
    // mkostemp makes the file private; a saved image gets the usual mode.
    ::fchmod(m_fd, 0666 & ~CurrentUmask());
    return true;
}

// The caller must close the returned descriptor; Commit and the destructor no longer will.
int ReplacingFile::ReleaseDescriptor()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool ReplacingFile::Commit(std::string& error)
{
    // Closing comes before the rename, so a late write error leaves the old target in place.
    if (m_fd >= 0) {
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        if (!closed) {
            error = SystemError();
            return false;
        }
    }
    // rename swaps the file in one step: other processes see either the old content or the new.
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        error = SystemError();
        return false;
    }
    m_committed = true;
    return true;
}

} // namespace Orv::detail
