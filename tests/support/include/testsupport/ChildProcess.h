#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <sys/types.h>

namespace testsupport {

// Runs the body in a forked child and gives its result: 0 when the child's
// checks passed, non-zero when one failed or the child did not end normally.
// GoogleTest checks inside the body report in the child's output; the child
// ends with _exit, so nothing of the parent's is torn down twice.
int runInChild(const std::function<void()>& body);

// A process id that no process has any more: that of a child that has ended.
pid_t endedProcessId();

// The same as the unprivileged user 65534 (no supplementary groups): what
// needs a non-root user runs so in CI, which runs as root, too.
int runUnprivileged(const std::function<void()>& body);
constexpr unsigned kUnprivilegedId = 65534;

// A fresh folder that the unprivileged user can reach and write: under /tmp
// itself, since the runner's temporary folder is private to it. Removed at
// the end.
class UnprivilegedFolder {
public:
    UnprivilegedFolder();
    ~UnprivilegedFolder();
    UnprivilegedFolder(const UnprivilegedFolder&) = delete;
    UnprivilegedFolder& operator=(const UnprivilegedFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// In a child only: no file of the process may grow past the bytes; a write
// beyond fails with EFBIG instead of ending the process, like a full disk.
void limitFileSize(std::size_t bytes);

// A program that runs until the object goes (it is killed then), started
// from a copy of sleep under the given file name so that the process list
// shows that name; the constructor returns once the process runs the
// program. How it is started:
enum class StartAs {
    Child,          // a child of this process
    Orphan,         // a process whose parent has ended: no descendant of this one
    OtherUser,      // a child that runs as the unprivileged user (only as root)
};
class RunningProgram {
public:
    RunningProgram(const std::filesystem::path& file, StartAs how = StartAs::Child);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    // 0 when it could not be started.
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
    bool m_child = false;
};

// A FIFO with no writer, so that an open without O_NONBLOCK waits. Whatever
// is still waiting on it is released when the pipe is destroyed.
class NamedPipe {
public:
    explicit NamedPipe(std::filesystem::path path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    const std::filesystem::path& path() const { return m_path; }

    // Runs the call on another thread; false when it has not returned within
    // the seconds (it is released then, a reader and a writer alike, so the
    // test goes on).
    bool returnsWithin(int seconds, const std::function<void()>& call);

private:
    void releaseReaders();

    std::filesystem::path m_path;
};

} // namespace testsupport
