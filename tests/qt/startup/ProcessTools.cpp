/*
 * Helpers to start, observe and end processes in the start-up tests. What a process is doing is
 * read from /proc and from its log files, and since neither announces a change, waitUntil polls
 * for it. ChildProcess owns a started program and uses descendantsOf to take down what that
 * program started. Most lookups report a vanished process or an unreadable folder as an empty
 * result instead of throwing, because processes may end at any moment.
 */
#include "ProcessTools.h"

#include <QProcessEnvironment>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <testsupport/AutomationPort.h>

namespace fs = std::filesystem;

namespace startuptest {

// The condition is tested before the clock, so it runs at least once even with a limit of zero,
// and once more after the last sleep.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::vector<std::string> commandLineOf(pid_t pid)
{
    // The kernel ends each argument with a NUL: "app\0--test\0" gives {"app", "--test"}. If the
    // process is gone the file does not open and the list stays empty.
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    std::string argument;
    while (std::getline(in, argument, '\0'))
        arguments.push_back(argument);
    return arguments;
}

std::vector<pid_t> childrenOf(pid_t pid)
{
    const std::string id = std::to_string(pid);
    // This file lists the children of one thread, here the main one, whose thread id equals the
    // pid; descendantsOf goes through all the threads.
    std::ifstream in("/proc/" + id + "/task/" + id + "/children");
    std::vector<pid_t> children;
    pid_t child = 0;
    while (in >> child)
        children.push_back(child);
    return children;
}

// Depth first, each child ahead of its own: if 10 started 11 and 13, and 11 started 12, the result
// can be {11, 12, 13}. With the error code, a process that is gone yields no tasks instead of an
// exception.
std::vector<pid_t> descendantsOf(pid_t pid)
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "children");
        pid_t child = 0;
        while (in >> child) {
            found.push_back(child);
            const std::vector<pid_t> below = descendantsOf(child);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

bool processExists(pid_t pid)
{
    // A zombie has no command line left.
    std::error_code error;
    return fs::exists("/proc/" + std::to_string(pid), error) && !commandLineOf(pid).empty();
}

namespace {

// The state letter of /proc/<pid>/stat ('T' when stopped); '\0' when gone.
char stateOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself contain spaces or ")", so the last ")"
    // counts: in "42 (a)b) T 1" it is at index 7, and the state letter 'T' at 9.
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : '\0';
}

} // namespace

void whileStopped(pid_t pid, const std::function<void()>& function)
{
    ::kill(pid, SIGSTOP);
    // The signal takes effect a moment later; a zombie or a gone process has no children left to change.
    waitUntil([pid] {
        const char state = stateOf(pid);
        // 't' is a stop under a tracer.
        return state == 'T' || state == 't' || state == 'Z' || state == '\0';
    }, 5s);
    // Runs even if none of these states was seen within the five seconds.
    function();
    ::kill(pid, SIGCONT);
}

std::optional<fs::path> findLogFile(const fs::path& folder, const std::string& prefix)
{
    const std::vector<fs::path> files = findLogFiles(folder, prefix);
    // First in directory order, which is unspecified: not necessarily the oldest or newest file.
    return files.empty() ? std::nullopt : std::optional<fs::path>(files.front());
}

std::vector<fs::path> findLogFiles(const fs::path& folder, const std::string& prefix)
{
    std::vector<fs::path> files;
    std::error_code error;
    // An error ends the walk, and the files found up to then are returned.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The size check demands a name longer than the suffix, so a file called just ".log" is
        // left out here, though findFiles would accept it.
        if (it->is_regular_file() && name.rfind(prefix, 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".log") == 0)
            files.push_back(it->path());
    }
    return files;
}

LogsSince::LogsSince(fs::path folder, std::string prefix) : m_folder(std::move(folder)), m_prefix(std::move(prefix))
{
    for (const fs::path& file : findLogFiles(m_folder, m_prefix)) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(file, error);
        // A size that cannot be read counts as 0, so text() then returns the whole file.
        m_sizes[file] = error ? 0 : size;
    }
}

std::string LogsSince::text() const
{
    std::string written;
    for (const fs::path& file : findLogFiles(m_folder, m_prefix)) {
        std::ifstream in(file, std::ios::binary);
        const auto noted = m_sizes.find(file);
        // A file noted at 100 bytes that now has 150 contributes its last 50; one that appeared
        // later is read from its start.
        if (noted != m_sizes.end())
            in.seekg(static_cast<std::streamoff>(noted->second));
        written.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return written;
}

std::vector<fs::path> findFiles(const fs::path& folder, const std::string& suffix)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(it->path());
    }
    return files;
}

bool appearInOrder(const std::string& log, const std::vector<std::string>& texts)
{
    std::size_t position = 0;
    for (const auto& text : texts) {
        position = log.find(text, position);
        if (position == std::string::npos)
            return false;
        // Matches may not overlap: in "ab", the texts "ab" and "b" fail, as the search for "b"
        // begins at 2. A text listed twice must occur twice, and an empty list holds.
        position += text.size();
    }
    return true;
}

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments, const fs::path& outputFile,
                           const fs::path& errorFile, const QProcessEnvironment& overrides)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No session bus: on an X server of the test's own, Qt's accessibility
    // bridge would have one started for the display when the event loop
    // starts, and at times waits for it for ever.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // Options already set by whoever runs the tests are kept.
    if (!environment.contains(QStringLiteral("LSAN_OPTIONS")))
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" LSAN_SUPPRESSIONS));
    // Comes last so that the caller's values replace those above.
    environment.insert(overrides);
    m_process.setProcessEnvironment(environment);
    const auto target = [](const fs::path& file) {
        return file.empty() ? QProcess::nullDevice() : QString::fromStdString(file.string());
    };
    m_process.setStandardOutputFile(target(outputFile));
    m_process.setStandardErrorFile(target(errorFile));
    m_process.start(program, arguments);
    // pid() is only valid once the process has started.
    m_process.waitForStarted();
}

ChildProcess::~ChildProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Taken before the process goes: then they would belong to no one here.
        const std::vector<pid_t> started = descendantsOf(pid());
        m_process.kill();
        for (const pid_t other : started)
            ::kill(other, SIGKILL);
        // Reaps the killed process before m_process is destroyed.
        m_process.waitForFinished();
    }
}

bool ChildProcess::waitForEnd(std::chrono::milliseconds limit)
{
    // QProcess also returns false when the process had already finished before the call.
    return m_process.waitForFinished(static_cast<int>(limit.count()));
}

void ChildProcess::terminate()
{
    ::kill(pid(), SIGTERM);
}

void ChildProcess::terminateChildren()
{
    // Only children of the main thread are asked, and nothing here waits for them to end.
    for (const pid_t child : childrenOf(pid()))
        ::kill(child, SIGTERM);
}

SilentPort::SilentPort()
{
    m_socket = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (m_socket < 0)
        return;
    // The zeroed address leaves the port at 0, which makes the kernel choose a free one;
    // getsockname then tells which. If a step fails, m_port stays 0.
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin6_port);
}

SilentPort::~SilentPort()
{
    // Holding the socket until here keeps others from taking the port during the test.
    if (m_socket >= 0)
        ::close(m_socket);
}

unsigned short automationPort(const std::function<std::string()>& log)
{
    unsigned short port = 0;
    // The result can be ignored: on a timeout port is still 0, which is what callers test for.
    waitUntil(
        [&] {
            port = testsupport::automationPortIn(log());
            return port != 0;
        },
        120s);
    return port;
}

} // namespace startuptest
