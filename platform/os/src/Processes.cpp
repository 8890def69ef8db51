#include "os/Processes.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os {
namespace {

std::string nameFromCmdline(const fs::path& procDir)
{
    std::ifstream in(procDir / "cmdline", std::ios::binary);
    std::string argv0;
    std::getline(in, argv0, '\0');
    if (argv0.empty())
        return {};
    return fs::path(argv0).filename().string();
}

fs::path procFolder(pid_t pid)
{
    return fs::path("/proc") / std::to_string(pid);
}

} // namespace

bool processExists(pid_t pid)
{
    std::error_code ec;
    return pid > 0 && fs::is_directory(procFolder(pid), ec);
}

std::optional<fs::path> processExecutable(pid_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    std::error_code ec;
    fs::path exe = fs::read_symlink(procFolder(pid) / "exe", ec);
    if (ec || exe.empty())
        return std::nullopt;
    // A replaced executable reads as "<path> (deleted)".
    std::string text = exe.string();
    constexpr std::string_view deleted = " (deleted)";
    if (text.size() > deleted.size() && text.compare(text.size() - deleted.size(), deleted.size(), deleted) == 0)
        text.resize(text.size() - deleted.size());
    return fs::path(text);
}

std::optional<std::vector<ProcessEntry>> listProcesses()
{
    std::error_code ec;
    fs::directory_iterator it("/proc", ec);
    if (ec)
        return std::nullopt;
    std::vector<ProcessEntry> entries;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        ProcessEntry process;
        process.pid = static_cast<pid_t>(std::stol(name));
        if (const auto exe = processExecutable(process.pid))
            process.exeName = exe->filename().string();
        else
            process.exeName = nameFromCmdline(entry.path());
        if (!process.exeName.empty())
            entries.push_back(std::move(process));
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return entries;
}

std::optional<fs::path> currentExecutable()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::nullopt;
    return exe;
}

pid_t parentProcessId(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name stands in parentheses and may itself hold blanks and ')'.
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 4 > stat.size())
        return 0;
    std::string rest = stat.substr(close + 2); // "<state> <ppid> ..."
    const auto blank = rest.find(' ');
    if (blank == std::string::npos)
        return 0;
    try {
        return static_cast<pid_t>(std::stol(rest.substr(blank + 1)));
    } catch (...) {
        return 0;
    }
}

std::optional<uid_t> processOwner(pid_t pid)
{
    // procfs gives a process's folder its effective user.
    struct stat info {};
    if (pid <= 0 || ::stat(procFolder(pid).c_str(), &info) != 0)
        return std::nullopt;
    return info.st_uid;
}

bool descendsFrom(pid_t pid, pid_t ancestor)
{
    if (ancestor <= 0)
        return false;
    // The chain ends at the first process, whose parent is 0; a bound keeps
    // a chain that changes while it is read from looping.
    for (int step = 0; pid > 1 && step < 4096; ++step) {
        pid = parentProcessId(pid);
        if (pid == ancestor)
            return true;
    }
    return false;
}

std::optional<bool> isOwnProcessRunning(const std::string& name)
{
    const auto processes = listProcesses();
    if (!processes)
        return std::nullopt;
    const pid_t self = ::getpid();
    const uid_t user = ::geteuid();
    return std::any_of(processes->begin(), processes->end(), [&](const ProcessEntry& process) {
        return process.exeName.find(name) != std::string::npos && processOwner(process.pid) == user &&
               descendsFrom(process.pid, self);
    });
}

} // namespace os
