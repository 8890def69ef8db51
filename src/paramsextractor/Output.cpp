#include "paramsextractor/Output.h"

#include <os/Files.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace paramsextractor {
namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isWhereStandardOutputGoes(const struct stat& target)
{
    struct stat out {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && sameFile(out, target);
}

std::string refusalOfKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISBLK(mode))
        return "it is a block device";
    if (S_ISSOCK(mode))
        return "it is a socket";
    return "it is not a regular file";
}

bool writeStream(int fd, const std::string& bytes, std::string& error)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

Output::Output(std::string name) : m_name(std::move(name))
{
    if (m_name == "-") {
        if (::fstat(STDOUT_FILENO, &m_seen) != 0)
            m_refusal = "standard output is closed";
        else
            m_kind = Kind::StandardOutput;
        return;
    }
    struct stat own {};
    if (::lstat(m_name.c_str(), &own) != 0) {
        if (errno == ENOENT)
            m_kind = Kind::NewFile;
        else
            m_refusal = std::strerror(errno);
        return;
    }
    const bool link = S_ISLNK(own.st_mode);
    if (!link)
        m_seen = own;
    else if (::stat(m_name.c_str(), &m_seen) != 0) {
        m_refusal = "it is a link to nothing; name the file itself";
        return;
    }
    // /dev/stdout, or a file the caller also gave as standard output.
    if (isWhereStandardOutputGoes(m_seen))
        m_kind = Kind::StandardOutput;
    else if (S_ISCHR(m_seen.st_mode) || S_ISFIFO(m_seen.st_mode))
        m_kind = Kind::Stream;
    else if (S_ISREG(m_seen.st_mode) && !link)
        m_kind = Kind::ReplacedFile;
    else if (S_ISREG(m_seen.st_mode))
        m_refusal = "it is a link to a file; name the file itself";
    else
        m_refusal = refusalOfKind(m_seen.st_mode);
}

std::string Output::refusal(const struct stat& input) const
{
    if (m_kind == Kind::Refused)
        return m_refusal;
    if (m_kind != Kind::NewFile && sameFile(m_seen, input))
        return "it is the input file";
    return {};
}

bool Output::write(const std::string& bytes, std::string& error) const
{
    switch (m_kind) {
    case Kind::StandardOutput:
        return writeStream(STDOUT_FILENO, bytes, error);
    case Kind::Stream: {
        // Neither created nor truncated; O_NONBLOCK: a FIFO that nobody
        // reads is refused at once instead of waited on.
        const int fd = ::open(m_name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error = errno == ENXIO && S_ISFIFO(m_seen.st_mode) ? "it is a FIFO that nobody reads" : std::strerror(errno);
            return false;
        }
        struct stat opened {};
        bool written = false;
        if (::fstat(fd, &opened) != 0 || !sameFile(opened, m_seen))
            error = "it changed while the block was read; it is left as it is";
        else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
            error = std::strerror(errno);
        else
            written = writeStream(fd, bytes, error);
        ::close(fd);
        return written;
    }
    case Kind::NewFile:
    case Kind::ReplacedFile: {
        // Written beside the target and moved over it: a failed write, or the
        // program's crash, leaves whatever was there as it was. The output is
        // copied from the image and can be copied again, so the move does not
        // wait for the disk (most of the program's time otherwise).
        os::files::ReplacingFile file(m_name, os::files::ReplacingFile::Flush::kNone);
        return file.open(error) && file.write(bytes.data(), bytes.size(), error) && stillAsSeen(error) &&
               file.commit(error);
    }
    case Kind::Refused:
        break;
    }
    error = m_refusal;
    return false;
}

// The move replaces whatever is at the name then, so it must still be what
// was looked at: nothing, or the same regular file.
bool Output::stillAsSeen(std::string& error) const
{
    struct stat now {};
    const bool present = ::lstat(m_name.c_str(), &now) == 0;
    const bool same = m_kind == Kind::NewFile ? !present : present && S_ISREG(now.st_mode) && sameFile(now, m_seen);
    if (!same)
        error = "it changed while the block was read; it is left as it is";
    return same;
}

} // namespace paramsextractor
