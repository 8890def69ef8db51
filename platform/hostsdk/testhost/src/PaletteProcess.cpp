/*
 * Starts a child program, reaps it by polling, and kills it on destruction if it still runs. A
 * failed spawn leaves m_pid at 0, which waitForExit() and running() take as nothing to wait for.
 * Once the child is reaped, m_exitCode answers later calls, so the pid is not waited for again.
 */
#include "testhost/PaletteProcess.h"

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testhost {

PaletteProcess::PaletteProcess(const std::string& program, const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& environment)
{
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The pointers lead into args, which must not change until the spawn; the same holds for envp
    // and texts.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals)
            merged[std::string(*entry, std::size_t(equals - *entry))] = equals + 1;
    }
    // Applied after the inherited variables, so a given value replaces the one of the same name.
    for (const auto& [name, value] : environment)
        merged[name] = value;
    std::vector<std::string> texts;
    for (const auto& [name, value] : merged)
        texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    if (::posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        m_pid = 0;
}

PaletteProcess::~PaletteProcess()
{
    if (running()) {
        ::kill(m_pid, SIGKILL);
        // The killed child still has to be reaped, or it would stay behind as a zombie.
        waitForExit(std::chrono::seconds(10));
    }
}

std::optional<int> PaletteProcess::waitForExit(std::chrono::milliseconds timeout)
{
    if (m_exitCode || m_pid <= 0)
        return m_exitCode;
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Polls at least once, so a zero timeout is a plain check, as running() uses it.
    do {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // A child ended by a signal reports 128 plus its number: SIGKILL, 9, gives 137.
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_exitCode;
        }
        if (done < 0)
            return m_exitCode;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

bool PaletteProcess::running()
{
    return m_pid > 0 && !waitForExit(std::chrono::milliseconds(0)) && !m_exitCode;
}

} // namespace testhost
