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

int runInChild(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

int runUnprivileged(const std::function<void()>& body)
{
    return runInChild([&] {
        if (::geteuid() == 0) {
            const gid_t none[] = {kUnprivilegedId};
            if (::setgroups(1, none) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0) {
                ADD_FAILURE() << "cannot become user " << kUnprivilegedId;
                return;
            }
            // The runner's temporary folder is private to it.
            const char* temp = std::getenv("TMPDIR");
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
    m_path = pattern;
    ::chmod(m_path.c_str(), 0777);
}

UnprivilegedFolder::~UnprivilegedFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void limitFileSize(std::size_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        ADD_FAILURE() << "cannot limit the file size";
}

NamedPipe::NamedPipe(std::filesystem::path path) : m_path(std::move(path))
{
    if (::mkfifo(m_path.c_str(), 0600) != 0)
        ADD_FAILURE() << "cannot make the FIFO " << m_path;
}

NamedPipe::~NamedPipe()
{
    releaseReaders();
    ::unlink(m_path.c_str());
}

void NamedPipe::releaseReaders()
{
    // A writer that comes and goes ends both a waiting open and a waiting read.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

bool NamedPipe::returnsWithin(int seconds, const std::function<void()>& call)
{
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready)
        return true;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        releaseReaders();
    return false;
}

} // namespace testsupport
