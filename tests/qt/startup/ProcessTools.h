#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// What the start-up tests need to see of the processes they start.
namespace startuptest {

using namespace std::chrono_literals;

// Polls the condition until it holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 60s);

// The arguments of a running process, the program first; empty when it is gone.
std::vector<std::string> commandLineOf(pid_t pid);
// The children of a process's main thread.
std::vector<pid_t> childrenOf(pid_t pid);
// Its children, theirs and so on, started from any of their threads.
std::vector<pid_t> descendantsOf(pid_t pid);
bool processExists(pid_t pid);
// Runs the function while the process is stopped (SIGSTOP, then SIGCONT), so
// that it cannot change its children meanwhile; without waiting when it is gone.
void whileStopped(pid_t pid, const std::function<void()>& function);

// The first log file below the folder whose name starts with the prefix and ends in ".log".
std::optional<std::filesystem::path> findLogFile(const std::filesystem::path& folder, const std::string& prefix);
// Every log file below the folder whose name starts with the prefix and ends in ".log".
std::vector<std::filesystem::path> findLogFiles(const std::filesystem::path& folder, const std::string& prefix);

// What the log files below a folder whose names start with a prefix gain
// from the moment the object is made: the log of a program started then,
// told apart from those of earlier runs in the same folder. A run that starts
// within the second another started writes on in the same file.
class LogsSince {
public:
    LogsSince(std::filesystem::path folder, std::string prefix);
    // The text written since, file after file.
    std::string text() const;

private:
    std::filesystem::path m_folder;
    std::string m_prefix;
    std::map<std::filesystem::path, std::uintmax_t> m_sizes;
};

// Every file below the folder whose name ends with the suffix.
std::vector<std::filesystem::path> findFiles(const std::filesystem::path& folder, const std::string& suffix);

// The positions of the texts in the log, in the order given; false when one
// is missing or they appear in another order.
bool appearInOrder(const std::string& log, const std::vector<std::string>& texts);

// The port the UI automation server of a "--test" run says in the log that
// it listens on, once it does; 0 when it does not within two minutes.
unsigned short automationPort(const std::function<std::string()>& log);

// A port of the loopback address that is bound but never listens: every
// connection attempt is refused, as from a host that never answers.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// A process started with the environment of the test (its TestRoot), leak
// suppressions for the sanitizer build, the offscreen platform and no D-Bus
// session bus, and then the overrides. Its output goes to files, so that no
// unread pipe can block it. Its end takes the processes it started with it,
// whichever way the test leaves (a launcher's application included).
class ChildProcess {
public:
    ChildProcess(const QString& program, const QStringList& arguments, const std::filesystem::path& outputFile = {},
                 const std::filesystem::path& errorFile = {},
                 const QProcessEnvironment& overrides = QProcessEnvironment());
    ~ChildProcess();

    QProcess& process() { return m_process; }
    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }
    // Waits for the end; false when it did not come in time.
    // The bound also covers a sanitizer build's leak scan at exit, which
    // takes minutes on a machine busy with other runs.
    bool waitForEnd(std::chrono::milliseconds limit = 300s);
    void terminate();
    // Asks the processes it started to end (a launcher's application, as its
    // user would close it), so that it ends on its own.
    void terminateChildren();

private:
    QProcess m_process;
};

} // namespace startuptest
