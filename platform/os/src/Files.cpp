/*
 * Reads whole regular files and replaces files by writing a temporary one beside the target and
 * renaming it. A ReplacingFile goes through open, write and commit in that order; its destructor
 * removes whatever was not committed. createTemporary builds names from which temporaryOwner later
 * reads the process id, and removeAbandonedTemporaries uses that id and a file lock to tell
 * leftovers from files still being written. Failures come back as false or -1 with a text, mostly
 * taken from errno.
 */
#include "os/Files.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os::files {

namespace {

// Must run before any other call that can change errno, which is why callers take the text before
// they close or unlink.
std::string systemError()
{
    return std::strerror(errno);
}

mode_t currentUmask()
{
    // umask() cannot be read without changing it, which would race with
    // other threads; the kernel reports it in the status file.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The value is octal text: "Umask:" followed by a tab and 0022 gives 022, as strtoul skips
        // the tab. The same 022 is assumed when the line cannot be found.
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

bool writeAll(int fd, const void* bytes, std::size_t count)
{
    const auto* cursor = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the
        // remaining 6. On failure errno is left for the caller to report.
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

// Gives the new file what the replaced one had: its owner and group where
// the process may set them, then its permission bits (set-id bits are not
// carried over, as a change of owner would clear them too).
void takeOverAttributes(int fd, const std::string& target)
{
    struct stat old {};
    // lstat looks at a link itself, so a link counts as having no attributes to take over. The
    // mode must be set in this case too, because mkostemps creates files as 0600; with a umask of
    // 022 the result is 0644.
    if (::lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        ::fchmod(fd, 0666 & ~currentUmask());
        return;
    }
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid); // a member may keep the group
    }
    ::fchmod(fd, old.st_mode & 0777);
}

// createTemporary builds names from these two parts and temporaryOwner takes them off again.
// mkostemps needs the six X directly before the suffix.
constexpr std::string_view kTemporarySuffix = ".vzpart";
constexpr std::string_view kTemporaryRandom = "-XXXXXX";
// Room in a name of at most 255 bytes for the marks around the file's own name.
constexpr std::size_t kTemporaryNameBytes = 200;

// The process id in a name that createTemporary gives, or nothing for any other name.
std::optional<pid_t> temporaryOwner(std::string_view name)
{
    // The shortest name has the dot, a ~ with one digit, and the two fixed parts: 1 + 2 + 7 + 7 =
    // 17 bytes. For example, ".app.conf~4242-a1B2c3.vzpart" is cut to ".app.conf~4242", which
    // yields 4242.
    if (name.size() < 1 + 2 + kTemporaryRandom.size() + kTemporarySuffix.size() || name.front() != '.' ||
        !name.ends_with(kTemporarySuffix))
        return std::nullopt;
    name.remove_suffix(kTemporarySuffix.size());
    if (name[name.size() - kTemporaryRandom.size()] != '-')
        return std::nullopt;
    name.remove_suffix(kTemporaryRandom.size());
    // Searched from the end, since the file's own name may contain a ~ too.
    const std::size_t mark = name.rfind('~');
    // At most 11 bytes from the mark on, the ~ and ten digits, so the sum below cannot overflow.
    if (mark == std::string_view::npos || mark == 0 || mark + 1 == name.size() || name.size() - mark > 11)
        return std::nullopt;
    long long pid = 0;
    for (const char digit : name.substr(mark + 1)) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        pid = pid * 10 + (digit - '0');
    }
    if (pid <= 0 || pid > 0x7fffffff)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

bool processRunning(pid_t pid)
{
    // Signal 0 sends nothing and just checks the process; EPERM means it exists but belongs to
    // another user. The pid must be positive, as 0 and negative values address process groups.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string joined(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

bool isTemporaryName(const std::string& name)
{
    return temporaryOwner(name).has_value();
}

void removeAbandonedTemporaries(const std::string& folder)
{
    // The entries are opened and removed relative to this descriptor, so they stay in the folder
    // listed even if its path changes meanwhile.
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing)
        return;
    const int at = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const auto owner = temporaryOwner(entry->d_name);
        // This process's own files are skipped, as another thread may be writing one. If an ended
        // writer's id has been given to a new process, the file stays until that one ends too.
        if (!owner || *owner == ::getpid() || processRunning(*owner))
            continue;
        // An entry with a matching name may still be a link or a FIFO: the flags neither follow
        // the one nor wait on the other, and the type is then checked on the opened file.
        const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // A writer in another process namespace holds its lock while it writes.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(at, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

int createTemporary(const std::string& folder, const std::string& name, std::string& path, std::string& error)
{
    removeAbandonedTemporaries(folder);
    // The longest name is 1 + 200 + 1 + 10 + 7 + 7 = 226 bytes, within the usual limit of 255.
    // Only the temporary name is cut short, not the target's.
    const std::string pattern = joined(folder, "." + name.substr(0, kTemporaryNameBytes) + "~" +
                                                   std::to_string(::getpid()) + std::string(kTemporaryRandom) +
                                                   std::string(kTemporarySuffix));
    // mkostemps writes the characters it chose into this buffer, so it needs a writable copy ended
    // by a zero.
    std::vector<char> made(pattern.begin(), pattern.end());
    made.push_back('\0');
    const int fd = ::mkostemps(made.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
    if (fd < 0) {
        error = systemError();
        return -1;
    }
    // Where the file system has no locks, the process id alone tells.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    path = made.data();
    return fd;
}

int openRegularFile(const std::string& path, std::string& error)
{
    // O_NONBLOCK: opening a FIFO without a writer would wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = systemError();
        return -1;
    }
    struct stat info {};
    // Checked on the descriptor rather than the path, so the file examined is the one that was
    // opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isRegularFileOrAbsent(const std::string& path, std::string& error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // stat follows links, so a link to nothing also counts as absent. ENOTDIR arises when a
        // file stands where the path needs a folder.
        if (errno == ENOENT || errno == ENOTDIR)
            return true;
        error = systemError();
        return false;
    }
    if (S_ISREG(info.st_mode))
        return true;
    error = S_ISDIR(info.st_mode)   ? "a folder, not a regular file"
            : S_ISFIFO(info.st_mode) ? "a FIFO, not a regular file"
                                     : "a device or socket, not a regular file";
    return false;
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                     std::string& error)
{
    const int fd = openRegularFile(path, error);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = systemError();
        ::close(fd);
        return false;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        error = "file too large (" + std::to_string(info.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")";
        ::close(fd);
        return false;
    }
    // The size is fixed here: bytes appended later are not read, and a file that shrinks is an
    // error. After a failed read, bytes holds incomplete content, so use it only when the result
    // is true.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? systemError() : "file shrank while being read";
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return true;
}

bool writeNewFile(const std::string& path, const void* bytes, std::size_t count, std::string& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = systemError();
        return false;
    }
    const bool written = writeAll(fd, bytes, count);
    if (!written)
        error = systemError();
    // close can report a write error that the system had put off, so its failure counts as a
    // failed write.
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        error = systemError();
    if (!written || !closed) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

ReplacingFile::ReplacingFile(std::string target, Flush flush) : m_target(std::move(target)), m_flush(flush) {}

// After a failed commit the descriptor is already closed, but the temporary file still exists and
// is removed here.
ReplacingFile::~ReplacingFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

bool ReplacingFile::open(std::string& error)
{
    // A device, FIFO or folder at the target is never replaced by a file.
    struct stat existing {};
    // A link passes this test because the rename in commit replaces the link itself.
    if (::lstat(m_target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        error = "not a regular file";
        return false;
    }
    const std::size_t slash = m_target.rfind('/');
    // The folder keeps its slash: "/etc/app.conf" splits into "/etc/" and "app.conf", while a bare
    // "app.conf" gives an empty folder. The temporary file goes there because rename cannot cross
    // file systems.
    const std::string folder = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
    m_fd = createTemporary(folder, m_target.substr(folder.size()), m_temporary, error);
    if (m_fd < 0) {
        m_temporary.clear();
        return false;
    }
    takeOverAttributes(m_fd, m_target);
    return true;
}

bool ReplacingFile::write(const void* bytes, std::size_t count, std::string& error)
{
    if (writeAll(m_fd, bytes, count))
        return true;
    error = systemError();
    return false;
}

bool ReplacingFile::commit(std::string& error)
{
    // Also refuses a second commit, as the first one gives up the descriptor whatever its outcome.
    if (m_fd < 0) {
        error = "the file is not open";
        return false;
    }
    // Without the flush a crash of the system after the rename could leave
    // an empty file where the old one was.
    const bool synced = m_flush == Flush::kNone || ::fsync(m_fd) == 0;
    if (!synced)
        error = systemError();
    const bool closed = ::close(m_fd) == 0;
    if (synced && !closed)
        error = systemError();
    // Cleared before any return, so that the destructor does not close a number that may by then
    // belong to another file.
    m_fd = -1;
    if (!synced || !closed)
        return false;
    // rename swaps the name in one step: whoever opens the target gets the old file or the new
    // one.
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        error = systemError();
        return false;
    }
    m_committed = true;
    return true;
}

void takeOverAttributes(const std::string& path, const std::string& replaced)
{
    // Reading rights are enough here, since fchmod and fchown depend on who owns the file, not on
    // how it was opened. Failures are not reported.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        takeOverAttributes(fd, replaced);
    ::close(fd);
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string& error)
{
    ReplacingFile file(path);
    // The first step that fails ends the chain and leaves its reason in error; the destructor then
    // removes the temporary file.
    return file.open(error) && file.write(bytes.data(), bytes.size(), error) && file.commit(error);
}

bool isNameTooLong(const std::string& path)
{
    constexpr long kCommonLongestName = 255;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "conf" is looked up in ".", "/conf" in "/" and "/etc/conf" in "/etc".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 on failure or when there is no fixed limit, and 255 is used then: a name
    // of 255 bytes still fits, one of 256 does not.
    return static_cast<long>(name.size()) > (longest > 0 ? longest : kCommonLongestName);
}

} // namespace os::files
