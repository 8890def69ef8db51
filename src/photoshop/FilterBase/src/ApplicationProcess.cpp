#include "ApplicationProcess.h"

#include <os/Processes.h>
#include <rpc/PeerSecret.h>
#include <vuz/PluginUtils.h>
#include <vuz/Utf8.h>

#include <boost/process.hpp>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace bp = boost::process;
namespace fs = std::filesystem;

namespace {

const char* const kProductNames[] = {"analoglumo", "colorlumo", "quellapp",   "hdrlumo",
                                     "sharpenout", "veradoreza", "silverlumo", "tamberapp"};

std::string systemError(int error)
{
    return std::error_code(error, std::system_category()).message();
}

} // namespace

struct ApplicationProcess::State {
    std::optional<bp::child> child;
    int pidfd = -1;
    bool ended = false;

    ~State()
    {
        if (child && !ended && child->running()) {
            std::error_code ignored;
            child->terminate(ignored);
        }
        if (pidfd >= 0) {
            if (!ended)
                ::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0);
            ::close(pidfd);
        }
    }
};

ApplicationProcess::ApplicationProcess() = default;
ApplicationProcess::ApplicationProcess(ApplicationProcess&&) noexcept = default;
ApplicationProcess& ApplicationProcess::operator=(ApplicationProcess&&) noexcept = default;
ApplicationProcess::~ApplicationProcess() = default;

// The child is spawned the way vfork does it, sharing the host's memory
// until it runs the executable: a fork would first copy the page tables of
// everything the host holds, the whole image among it, and leave every
// page the host writes afterwards to fault once more.
ApplicationProcess ApplicationProcess::start(const fs::path& executable, const std::vector<std::string>& arguments,
                                             const std::string& peerSecret)
{
    const std::string program = executable.string();
    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    const std::string secretPrefix = std::string(orv::vel4::rpc::kPeerSecretEnvironmentVariable) + "=";
    std::vector<std::string> environmentTexts;
    for (char** entry = environ; entry && *entry; ++entry)
        if (std::strncmp(*entry, secretPrefix.c_str(), secretPrefix.size()) != 0)
            environmentTexts.emplace_back(*entry);
    environmentTexts.push_back(secretPrefix + peerSecret);
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(argumentTexts);
    std::vector<char*> envp = pointers(environmentTexts);

    posix_spawn_file_actions_t actions;
    if (int error = ::posix_spawn_file_actions_init(&actions))
        throw std::system_error(error, std::system_category(), "spawn set-up failed");
    pid_t pid = -1;
    const std::string folder = executable.parent_path().string();
    int error = folder.empty() ? 0 : ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (error == 0)
        error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (error)
        throw std::system_error(error, std::system_category(), "execve failed");

    ApplicationProcess process;
    process.state_ = std::make_unique<State>();
    process.state_->child.emplace(bp::child::child_handle(pid));
    return process;
}

ApplicationProcess ApplicationProcess::attach(pid_t pid)
{
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        throw std::runtime_error("OpenProcess() failed: " + systemError(errno));
    ApplicationProcess process;
    process.state_ = std::make_unique<State>();
    process.state_->pidfd = fd;
    return process;
}

bool ApplicationProcess::valid() const
{
    return state_ && (state_->child || state_->pidfd >= 0);
}

std::optional<int> ApplicationProcess::wait()
{
    if (!valid())
        return std::nullopt;
    if (state_->child) {
        std::error_code error;
        state_->child->wait(error);
        if (error)
            throw std::runtime_error("wait error: " + error.message());
        state_->ended = true;
        return state_->child->exit_code();
    }
    pollfd watched{state_->pidfd, POLLIN, 0};
    for (;;) {
        const int n = ::poll(&watched, 1, -1);
        if (n > 0)
            break;
        if (n < 0 && errno != EINTR)
            throw std::runtime_error("wait error: " + systemError(errno));
    }
    state_->ended = true;
    return std::nullopt;
}

bool runsRegisteredApplication(pid_t pid)
{
    const auto running = os::processExecutable(pid);
    if (!running)
        return false;
    std::error_code error;
    const fs::path runningPath = fs::weakly_canonical(*running, error);
    for (const char* product : kProductNames) {
        const std::wstring registered = vuz::getPluginPath(product);
        if (registered.empty())
            continue;
        const fs::path registeredPath = fs::weakly_canonical(fs::path(vuz::toUtf8(registered)), error);
        if (!error && registeredPath == runningPath)
            return true;
    }
    return false;
}
