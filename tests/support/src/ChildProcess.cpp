/*
 * Does in other processes what a test cannot do or undo in its own: changing the user, limiting
 * file sizes, leaving a program running. runInChild is the base: it forks, runs the body and turns
 * the child's gtest result into an exit code, and runUnprivileged adds the change of user to it.
 * RunningProgram keeps a real executable alive until its destructor kills it, and learns over a
 * pipe when that program has started. NamedPipe makes a FIFO and tells whether a call that opens
 * it gets stuck, then frees the stuck call.
 */
#include "testsupport/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <stdexcept>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Returns 0 when the body passed, 1 when the child has a gtest failure, 128 plus the signal number
// when a signal ended it (SIGKILL gives 137), and -1 when no child could be made.
int runInChild(const std::function<void()>& body)
{
    // The child inherits a copy of unwritten stdio buffers; without this flush their text would
    // come out twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        body();
        // _exit runs no exit handlers and flushes nothing, so the child's output, failure messages
        // included, has to be written out here.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // A signal handled by the parent may interrupt the wait; the child still has to be reaped, so
    // the wait starts again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

int runUnprivileged(const std::function<void()>& body)
{
    return runInChild([&] {
        if (::geteuid() == 0) {
            const gid_t none[] = {kUnprivilegedId};
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups.
            if (::setgroups(1, none) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0) {
                ADD_FAILURE() << "cannot become user " << kUnprivilegedId;
                return;
            }
            // The runner's temporary folder is private to it.
            const char* temp = std::getenv("TMPDIR");
            // access() checks with the real user id, which setuid has changed by now, so this asks
            // what the unprivileged user may do.
            if (!temp || ::access(temp, W_OK | X_OK) != 0)
                ::setenv("TMPDIR", "/tmp", 1);
        }
        body();
    });
}

UnprivilegedFolder::UnprivilegedFolder()
{
    std::string pattern = "/tmp/vz-shared-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a shared folder");
    // mkdtemp has written the final name into pattern and made the folder for its owner only. The
    // chmod opens it to other users and, unlike a mode given at creation, is not reduced by the
    // umask.
    m_path = pattern;
    ::chmod(m_path.c_str(), 0777);
}

UnprivilegedFolder::~UnprivilegedFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

// The child has ended and been reaped, so its id belongs to no process until the kernel hands it
// out again.
pid_t endedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Holds for the rest of the calling process's life, since the hard limit drops with the soft one.
// With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the process.
void limitFileSize(std::size_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ADD_FAILURE() << "cannot limit the file size";
}

RunningProgram::RunningProgram(const std::filesystem::path& file, StartAs how) : m_child(how != StartAs::Orphan)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::copy_file("/bin/sleep", file, std::filesystem::copy_options::overwrite_existing, ec);
    // Only root can start a program as another user. On this and the other early return no process
    // is recorded.
    if (ec || (how == StartAs::OtherUser && ::geteuid() != 0))
        return;
    if (how == StartAs::OtherUser)
        ::chmod(file.c_str(), 0755);
    // The pipe's write end closes on exec: end of file says the program runs.
    // Ahead of it comes the program's process id.
    int sync[2];
    if (::pipe2(sync, O_CLOEXEC) != 0)
        return;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(sync[0]);
        if (how == StartAs::OtherUser) {
            const gid_t none[] = {kUnprivilegedId};
            if (::setgroups(1, none) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)
                ::_exit(127);
        }
        // The middle process exits at once, so the program loses its parent. Its id then cannot
        // come from the first fork, which is why the program's process sends its own.
        if (how == StartAs::Orphan && ::fork() != 0)
            ::_exit(0); // the program runs on in the grandchild
        const pid_t self = ::getpid();
        if (::write(sync[1], &self, sizeof self) != sizeof self)
            ::_exit(127);
        ::execl(file.c_str(), file.c_str(), "600", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(sync[1]);
    pid_t started = 0;
    const bool told = child > 0 && ::read(sync[0], &started, sizeof started) == sizeof started;
    char rest = 0;
    // Blocks until the last write end is closed, by a successful exec or by the exit of a process
    // that failed. The parent's own write end must be closed before this, or the loop would never
    // end.
    while (::read(sync[0], &rest, 1) > 0) {
    }
    ::close(sync[0]);
    if (how == StartAs::Orphan && child > 0)
        ::waitpid(child, nullptr, 0);
    // Only a process that runs the program counts as started.
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(started) + "/exe", ec);
    // After a failed exec the process has exited with 127 and its exe link does not lead to the
    // file; a direct child is then reaped here, as the destructor will not know of it.
    if (told && !ec && exe == std::filesystem::canonical(file, ec)) {
        m_pid = started;
    } else if (told && m_child) {
        ::waitpid(started, nullptr, 0);
    }
}

RunningProgram::~RunningProgram()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    // An orphan is not this process's child, so it cannot be waited for here.
    if (m_child)
        ::waitpid(m_pid, nullptr, 0);
}

NamedPipe::NamedPipe(std::filesystem::path path) : m_path(std::move(path))
{
    if (::mkfifo(m_path.c_str(), 0600) != 0)
        ADD_FAILURE() << "cannot make the FIFO " << m_path;
}

NamedPipe::~NamedPipe()
{
    // Must come before the unlink: releasing a reader opens the pipe by its path.
    releaseReaders();
    ::unlink(m_path.c_str());
}

void NamedPipe::releaseReaders()
{
    // A writer that comes and goes ends both a waiting open and a waiting read.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // Opening for writing without blocking fails when nobody reads, so this never waits itself.
    if (fd >= 0)
        ::close(fd);
}

bool NamedPipe::returnsWithin(int seconds, const std::function<void()>& call)
{
    // The future's destructor would wait for the call to end, so a stuck call has to be freed
    // before this method can return.
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready)
        return true;
    // A waiting writer is released by a reader, which stays until the call
    // has returned (a writer without one would get SIGPIPE) and takes what
    // is written.
    const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char drained[4096];
    // Repeated because the call may open or read the pipe several times, and each attempt can
    // block anew.
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        releaseReaders();
        while (reader >= 0 && ::read(reader, drained, sizeof drained) > 0) {
        }
    }
    if (reader >= 0)
        ::close(reader);
    // The call has returned by now, but only with help, so the answer stays false.
    return false;
}

} // namespace testsupport
