/*
 * Turns a fatal signal into a report folder, working from a snapshot of paths, tags and settings
 * prepared beforehand. Setters build a new State through publish and swap one atomic pointer,
 * which onSignal loads without a lock. The handler reads the memory map, collects frames, applies
 * the module filter, writes the report and raises the signal again with its default action.
 * Breadcrumbs travel outside the State, in a ring guarded by sequence numbers. Uncaught exceptions
 * and crashWithReason enter the same path through abort. install must come before setTag, setUser
 * and registerModule, since it starts from an empty State.
 */
#include "crashcapture/CrashCapture.h"

#include "Internal.h"
#include "SignalSafeWriter.h"
#include "crashcapture/ReportDatabase.h"
#include "crashcapture/Testing.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>
#include <utility>

namespace crashcapture {

namespace {

using detail::SignalSafeWriter;

// SIGABRT is in the list so that std::abort, and with it onTerminate and crashWithReason, also
// ends in a report.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr std::size_t kMaxFrames = 2048;
// Compared with the size of a stack the thread already has: a smaller one is replaced by a mapping
// of this size.
constexpr std::size_t kAltStackSize = 256 * 1024;
constexpr std::size_t kBreadcrumbSize = 1024;
constexpr std::size_t kMaxPath = 4096;

// Everything the handler reads. Never changed once published; a change
// publishes a new copy and keeps the old one alive, since a handler on
// another thread may still read it.
struct State {
    // Plain strings rather than paths, so that the handler only reads bytes and converts nothing.
    std::string newFolder;
    std::string pendingFolder;
    std::vector<std::string> attachments;
    // Runs parallel to attachments: entry n is the file name of the source copied to
    // "attachments/<n>".
    std::vector<std::string> attachmentNames;
    std::string release;
    bool breadcrumbs = false;
    bool moduleFilter = false;
    std::vector<std::pair<std::string, std::string>> tags;
    std::string userId;
    // Kept apart from userId, so that a user set with an empty id still gets a user object in the
    // report.
    bool hasUser = false;
    // Compared byte for byte with the paths in /proc/self/maps, so a symlink or a relative path
    // does not match.
    std::vector<std::string> modules;
};

// Serializes the writers only; the handler never takes it, because the crashed thread might hold
// it.
std::mutex g_stateMutex;
std::atomic<const State*> g_state{nullptr};
// Owns every State ever published. It is allocated with new and never deleted, so a crash during
// static destruction still finds the State alive.
std::vector<std::unique_ptr<State>>* g_retired = new std::vector<std::unique_ptr<State>>();

std::mutex g_loggerMutex;
Logger* g_logger = new Logger();

// Breadcrumb ring: each slot holds one preformatted JSON object. A slot's
// sequence number is odd while it is written, so the handler skips it.
struct BreadcrumbSlot {
    std::atomic<std::uint64_t> sequence{0};
    std::size_t length = 0;
    char text[kBreadcrumbSize];
};
BreadcrumbSlot g_breadcrumbs[kMaxBreadcrumbs];
// Breadcrumbs recorded since the last install, not the number held; the slot of breadcrumb i is i
// % kMaxBreadcrumbs.
std::atomic<std::uint64_t> g_breadcrumbCount{0};
std::mutex g_breadcrumbMutex;

// Not null-terminated: g_reasonLength says how many bytes count, and 0 means that there is no
// reason.
char g_reason[1024];
std::atomic<std::size_t> g_reasonLength{0};

std::atomic<bool> g_failNextInstall{false};
// Thread id of the first thread to enter the handler, 0 before that. It is never reset, so one
// process writes at most one report.
std::atomic<pid_t> g_handlingThread{0};
std::atomic<bool> g_installed{false};
std::terminate_handler g_previousTerminate = nullptr;

// Scratch of the handler; static so that the alternate stack stays small.
void* g_frames[kMaxFrames];
// Holds up to 1 MiB of /proc/self/maps. Paths returned by findModule point into it, so they hold
// until the next loadMaps.
char g_maps[1 << 20];
std::size_t g_mapsLength = 0;
char g_copyBuffer[64 * 1024];

// Copies the current State, lets change edit the copy and then swaps the pointer. The lock spans
// the copy and the swap, so that two setters running at once cannot lose each other's change. Each
// call keeps one more State for the life of the process.
template <typename Change>
void publish(Change change)
{
    std::lock_guard lock(g_stateMutex);
    const State* current = g_state.load();
    auto next = current ? std::make_unique<State>(*current) : std::make_unique<State>();
    change(*next);
    g_state.store(next.get());
    g_retired->push_back(std::move(next));
}

// A path in a fixed buffer; too long a path makes it invalid.
class PathBuffer {
public:
    // Also resets the valid flag, so one buffer can serve several paths in turn.
    PathBuffer& clear()
    {
        m_length = 0;
        m_text[0] = '\0';
        m_valid = true;
        return *this;
    }
    PathBuffer& add(std::string_view part)
    {
        // The extra byte is for the terminator, so the longest path has 4095 characters. A part
        // that does not fit is left out whole and the flag stays false until clear, which is why
        // callers check valid() before they use c_str().
        if (m_length + part.size() + 1 > sizeof(m_text)) {
            m_valid = false;
            return *this;
        }
        std::memcpy(m_text + m_length, part.data(), part.size());
        m_length += part.size();
        m_text[m_length] = '\0';
        return *this;
    }
    std::string_view view() const { return {m_text, m_length}; }
    const char* c_str() const { return m_text; }
    bool valid() const { return m_valid; }

private:
    char m_text[kMaxPath] = {};
    std::size_t m_length = 0;
    bool m_valid = true;
};

// The handler's paths: static, so that the stack it runs on stays small.
PathBuffer g_reportFolder;
// Second buffer beside g_reportFolder: the paths inside the report are built here from the
// folder's view, which clearing this buffer must not destroy.
PathBuffer g_path;

std::string_view signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    default: return "unknown";
    }
}

// Reads the process's memory map once per crash, for all the findModule calls that follow. When
// the file cannot be opened the text is empty and no address resolves to a module.
void loadMaps()
{
    g_mapsLength = 0;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The kernel hands this file out in pieces, so one read is not enough. Mappings beyond the
    // buffer are not seen.
    while (g_mapsLength < sizeof(g_maps)) {
        const ssize_t n = ::read(fd, g_maps + g_mapsLength, sizeof(g_maps) - g_mapsLength);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        g_mapsLength += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// The file mapped at an address and the address's offset in that file.
bool findModule(std::uintptr_t address, std::string_view& path, std::uint64_t& offset)
{
    std::string_view maps(g_maps, g_mapsLength);
    while (!maps.empty()) {
        const std::size_t end = maps.find('\n');
        std::string_view line = maps.substr(0, end);
        maps = end == std::string_view::npos ? std::string_view() : maps.substr(end + 1);

        // parseHex moves line past the digits it reads, so a well-formed line now begins with the
        // '-' between the two addresses.
        const std::uint64_t start = detail::parseHex(line);
        if (line.empty() || line.front() != '-')
            continue;
        line.remove_prefix(1);
        const std::uint64_t stop = detail::parseHex(line);
        // The end address is exclusive: the range 1000-2000 contains 1fff but not 2000.
        if (address < start || address >= stop)
            continue;
        // " perms offset dev inode   path"
        const std::size_t permsEnd = line.find(' ', 1);
        if (permsEnd == std::string_view::npos)
            return false;
        line.remove_prefix(permsEnd + 1);
        const std::uint64_t fileOffset = detail::parseHex(line);
        const std::size_t slash = line.find('/');
        // Anonymous memory and entries such as [stack] have no path with a slash, so the address
        // belongs to no file.
        if (slash == std::string_view::npos)
            return false;
        path = line.substr(slash);
        // For "7f1000-7f3000 r-xp 00001000 ... /usr/lib/x.so" and address 7f1234, this gives 234 +
        // 1000 = 1234 (hex), the position in the file whatever the load address was.
        offset = address - start + fileOffset;
        return true;
    }
    return false;
}

// The frames of the crashed code, innermost first: the handler's own frames
// and the signal trampoline are left out.
std::size_t collectFrames(const ucontext_t* context, void**& first)
{
    // This walks from the handler outwards, so the first entries are the handler's own functions.
    const int count = ::backtrace(g_frames, static_cast<int>(kMaxFrames));
    std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    first = g_frames;
    if (!context)
        return n;
    // The instruction pointer at the time of the signal, taken from the x86-64 register set. The
    // frame with this address is where the crashed code begins.
    const auto pc = static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
    for (std::size_t i = 0; i < n; ++i) {
        if (reinterpret_cast<std::uintptr_t>(g_frames[i]) == pc) {
            // With 40 frames and the match at index 3, first points at g_frames[3] and 37 frames
            // are reported. Nothing is copied, so first is valid as long as g_frames is not
            // refilled.
            first = g_frames + i;
            return n - i;
        }
    }
    // The unwinder did not pass the signal frame: the faulting address alone.
    g_frames[0] = reinterpret_cast<void*>(pc);
    return 1;
}

// One frame in a registered module is enough, at any depth, so a crash in a system library called
// from such a module still counts. Frames that belong to no mapped file are passed over, and with
// no modules registered the result is false.
bool inRegisteredModule(const State& state, void* const* frames, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view path;
        std::uint64_t offset = 0;
        if (!findModule(reinterpret_cast<std::uintptr_t>(frames[i]), path, offset))
            continue;
        for (const auto& module : state.modules) {
            if (path == module)
                return true;
        }
    }
    return false;
}

// Failures are silent: the report then lacks this attachment or holds a part of it, and the rest
// is still written.
void copyTail(const char* source, const char* target)
{
    const int in = ::open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    struct stat info {};
    // Moves to the last 4 MiB: a file of 10 MiB is read from offset 6 MiB. A shorter file is
    // copied from its start.
    if (::fstat(in, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > kMaxAttachmentBytes)
        ::lseek(in, info.st_size - static_cast<off_t>(kMaxAttachmentBytes), SEEK_SET);
    const int out = ::open(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out >= 0) {
        for (;;) {
            const ssize_t n = ::read(in, g_copyBuffer, sizeof(g_copyBuffer));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero from read is the end of the file; a read error or a failed write ends the copy
            // too, keeping what was written so far.
            if (n <= 0 || !detail::writeAll(out, g_copyBuffer, static_cast<std::size_t>(n)))
                break;
        }
        ::close(out);
    }
    ::close(in);
}

// Writes the ring oldest first as the elements of a JSON array. It takes no lock, since the
// crashed thread may have been inside addBreadcrumb; a slot that is being changed is dropped
// instead.
void writeBreadcrumbs(SignalSafeWriter& out)
{
    const std::uint64_t count = g_breadcrumbCount.load();
    // With 250 recorded, first is 150 and the loop visits 150 to 249, that is slots 50 to 99 and
    // then 0 to 49.
    const std::uint64_t first = count > kMaxBreadcrumbs ? count - kMaxBreadcrumbs : 0;
    bool separator = false;
    // Static for the sake of the small signal stack; the one thread that gets past
    // g_handlingThread is its only user.
    static char copy[kBreadcrumbSize];
    for (std::uint64_t i = first; i < count; ++i) {
        BreadcrumbSlot& slot = g_breadcrumbs[i % kMaxBreadcrumbs];
        const std::uint64_t before = slot.sequence.load(std::memory_order_acquire);
        if (before & 1)
            continue;
        const std::size_t length = slot.length < kBreadcrumbSize ? slot.length : kBreadcrumbSize;
        std::memcpy(copy, slot.text, length);
        // A changed number means that a writer touched the slot during the copy, so the copy may
        // mix two breadcrumbs.
        if (slot.sequence.load(std::memory_order_acquire) != before || length == 0)
            continue;
        // The comma depends on what was written, not on i, because skipped slots would otherwise
        // leave a stray comma and break the JSON.
        if (separator)
            out.raw(',');
        out.raw(std::string_view(copy, length));
        separator = true;
    }
}

// Builds the JSON by hand, piece by piece, since a JSON library would allocate. Strings that come
// from outside go through quoted; breadcrumbs go out raw because addBreadcrumb has already escaped
// them.
void writeJson(int fd, const State& state, std::string_view id, const timespec& now, int signal, const siginfo_t* info,
               void* const* frames, std::size_t frameCount)
{
    SignalSafeWriter out(fd);
    out.raw("{\"event_id\":").quoted(id);
    out.raw(",\"timestamp\":").decimal(now.tv_sec);
    if (!state.release.empty())
        out.raw(",\"release\":").quoted(state.release);
    out.raw(",\"pid\":").decimal(::getpid());
    out.raw(",\"tid\":").decimal(static_cast<std::int64_t>(::syscall(SYS_gettid)));
    out.raw(",\"signal\":{\"number\":").decimal(signal);
    out.raw(",\"name\":").quoted(signalName(signal));
    out.raw(",\"code\":").decimal(info ? info->si_code : 0);
    out.raw(",\"address\":\"").hex(info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0).raw("\"}");
    const std::size_t reasonLength = g_reasonLength.load();
    if (reasonLength > 0)
        out.raw(",\"reason\":").quoted(std::string_view(g_reason, reasonLength));
    out.raw(",\"tags\":{");
    for (std::size_t i = 0; i < state.tags.size(); ++i) {
        if (i > 0)
            out.raw(',');
        out.quoted(state.tags[i].first).raw(':').quoted(state.tags[i].second);
    }
    out.raw('}');
    if (state.hasUser)
        out.raw(",\"user\":{\"id\":").quoted(state.userId).raw(",\"ip_address\":\"{{auto}}\"}");
    out.raw(",\"breadcrumbs\":[");
    if (state.breadcrumbs)
        writeBreadcrumbs(out);
    out.raw("],\"frames\":[");
    for (std::size_t i = 0; i < frameCount; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (i > 0)
            out.raw(',');
        out.raw("{\"address\":\"").hex(address).raw('"');
        std::string_view path;
        std::uint64_t offset = 0;
        // A frame without a known file keeps its address and simply lacks the module and offset
        // fields.
        if (findModule(address, path, offset))
            out.raw(",\"module\":").quoted(path).raw(",\"offset\":\"").hex(offset).raw('"');
        out.raw('}');
    }
    out.raw("],\"attachments\":[");
    // Names are listed in the order of the options, so the position in this array is the number of
    // the file under "attachments". A name appears even when its file could not be copied.
    for (std::size_t i = 0; i < state.attachmentNames.size(); ++i) {
        if (i > 0)
            out.raw(',');
        out.quoted(state.attachmentNames[i]);
    }
    out.raw("]}\n");
}

// Fills one folder under "new", with report.json last, and moves it to "pending" by a rename, so a
// reader of "pending" never meets a half-filled folder. A path that is too long or a failed mkdir
// of the report folder ends it without a report.
void writeReport(const State& state, int signal, const siginfo_t* info, void* const* frames, std::size_t frameCount)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Seconds and process id, such as "1700000000-4242". Two 64-bit numbers and the dash need at
    // most 41 characters.
    char id[64];
    std::size_t idLength = detail::formatDecimal(now.tv_sec, id);
    id[idLength++] = '-';
    idLength += detail::formatDecimal(::getpid(), id + idLength);
    const std::string_view reportId(id, idLength);

    PathBuffer& folder = g_reportFolder.clear().add(state.newFolder).add("/").add(reportId);
    if (!folder.valid() || ::mkdir(folder.c_str(), 0700) != 0)
        return;

    if (!state.attachments.empty()) {
        // Without this folder the copies are skipped, but the backtrace and report.json are still
        // written.
        g_path.clear().add(folder.view()).add("/attachments");
        if (g_path.valid() && ::mkdir(g_path.c_str(), 0700) == 0) {
            for (std::size_t i = 0; i < state.attachments.size(); ++i) {
                char index[24];
                g_path.clear().add(folder.view()).add("/attachments/");
                g_path.add(std::string_view(index, detail::formatDecimal(static_cast<std::int64_t>(i), index)));
                if (g_path.valid())
                    copyTail(state.attachments[i].c_str(), g_path.c_str());
            }
        }
    }

    g_path.clear().add(folder.view()).add("/backtrace.txt");
    if (g_path.valid()) {
        const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::backtrace_symbols_fd(frames, static_cast<int>(frameCount), fd);
            ::close(fd);
        }
    }

    g_path.clear().add(folder.view()).add("/report.json");
    if (g_path.valid()) {
        const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeJson(fd, state, reportId, now, signal, info, frames, frameCount);
            ::fsync(fd);
            ::close(fd);
        }
    }

    // Only complete reports reach the pending folder.
    g_path.clear().add(state.pendingFolder).add("/").add(reportId);
    if (g_path.valid())
        ::rename(folder.c_str(), g_path.c_str());
}

// The default action must be in place before the signal is raised again, or the raise would lead
// back into onSignal.
void restoreDefault(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void onSignal(int signal, siginfo_t* info, void* context)
{
    const auto self = static_cast<pid_t>(::syscall(SYS_gettid));
    pid_t expected = 0;
    // The first thread stores its id and goes on. For a later one the exchange fails and puts the
    // owner's id into expected, which tells another thread from a nested signal on the same one.
    if (!g_handlingThread.compare_exchange_strong(expected, self)) {
        if (expected != self) {
            // Another thread is writing its report and will end the process.
            for (;;) {
                // Returning would run the faulting instruction again, so the thread sleeps in a
                // loop until the process ends.
                timespec pause{1, 0};
                ::nanosleep(&pause, nullptr);
            }
        }
        // A fault inside the handler itself: end without a report.
        restoreDefault(signal);
        ::raise(signal);
        // The signal just raised is blocked until this return, and then takes its default action.
        return;
    }

    const int savedErrno = errno;
    if (const State* state = g_state.load()) {
        loadMaps();
        void** frames = nullptr;
        const std::size_t frameCount = collectFrames(static_cast<const ucontext_t*>(context), frames);
        // The filter decides only about the report; the process ends in either case.
        if (!state->moduleFilter || inRegisteredModule(*state, frames, frameCount))
            writeReport(*state, signal, info, frames, frameCount);
    }
    errno = savedErrno;

    // The signal is blocked while we run: once we return it ends the process
    // as it would have without us (exit status, core dump).
    restoreDefault(signal);
    ::raise(signal);
}

// Gives the calling thread an alternate signal stack, so that a stack
// overflow still reaches the handler, unless it has one large enough. The
// mapping made, or null when none was needed or none could be made.
void* installAltStack()
{
    stack_t current{};
    // A large enough stack that is already there stays in use, so repeated calls from one thread
    // do not map a new one each time.
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_size >= kAltStackSize)
        return nullptr;
    void* memory = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kAltStackSize;
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(memory, kAltStackSize);
        // Null tells ThreadAltStack that there is nothing to release.
        return nullptr;
    }
    return memory;
}

// The alternate stack of a thread started after install, removed when the
// thread ends.
class ThreadAltStack {
public:
    ThreadAltStack() : m_memory(installAltStack()) {}
    ~ThreadAltStack()
    {
        if (!m_memory)
            return;
        stack_t current{};
        // Switches the stack off only if it is still ours, since the thread may have set another
        // one meanwhile. This comes before munmap so that no signal is delivered onto unmapped
        // memory.
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_memory) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
        ::munmap(m_memory, kAltStackSize);
    }
    ThreadAltStack(const ThreadAltStack&) = delete;
    ThreadAltStack& operator=(const ThreadAltStack&) = delete;

private:
    void* m_memory;
};

struct ThreadStart {
    void* (*routine)(void*);
    void* argument;
};

// Entry point of the threads made by pthread_create below. It owns raw and frees it before the
// routine runs, because the routine may never return.
void* startWithAltStack(void* raw)
{
    const ThreadStart start = *static_cast<ThreadStart*>(raw);
    delete static_cast<ThreadStart*>(raw);
    // Constructed before any thread_local object that the routine creates, and so destroyed after
    // them: their destructors still run with the alternate stack in place.
    thread_local ThreadAltStack altStack;
    return start.routine(start.argument);
}

// Can be repeated at will, since it sets the same action for each signal again.
void installHandlers()
{
    for (const int signal : kSignals) {
        struct sigaction action {};
        action.sa_sigaction = onSignal;
        // SA_ONSTACK is what makes a stack overflow reportable: the normal stack has no room left
        // for the handler.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        // Other fatal signals stay unblocked while the handler runs, so a different fault inside
        // it comes back to onSignal and is caught by the thread check there.
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

// Saves the exception's text as the reason before the process aborts. Exceptions not derived from
// std::exception, and a terminate without one, leave the reason as it was.
[[noreturn]] void onTerminate()
{
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            detail::setReason(e.what());
        } catch (...) {
        }
    }
    // The previous handler normally aborts itself; the abort below covers one that returns.
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

} // namespace

namespace detail {

// Keeps the first 1024 bytes. The length is 0 during the copy, so a crash in the middle of it
// reports no reason rather than a mixed one.
void setReason(std::string_view reason)
{
    const std::size_t length = std::min(reason.size(), sizeof(g_reason));
    g_reasonLength.store(0);
    std::memcpy(g_reason, reason.data(), length);
    g_reasonLength.store(length);
}

// The logger runs with the mutex held, so it must not call setLogger or anything that logs here:
// the mutex is not recursive. With no logger set the line is dropped.
void log(Level level, std::string_view text)
{
    std::lock_guard lock(g_loggerMutex);
    if (*g_logger)
        (*g_logger)(level, text);
}

} // namespace detail

void setLogger(Logger logger)
{
    std::lock_guard lock(g_loggerMutex);
    *g_logger = std::move(logger);
}

bool install(const Options& options)
{
    // The exchange clears the flag, so just one install fails for each failNextInstall.
    if (g_failNextInstall.exchange(false)) {
        detail::log(Level::Error, "crash handlers not installed (test)");
        return false;
    }
    const ReportDatabase database(options.database);
    if (!database.initialize()) {
        detail::log(Level::Error, "cannot create the report database " + options.database.string());
        return false;
    }

    // Loads the unwinder now rather than inside the handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);

    publish([&](State& state) {
        // Starts from nothing, so tags, user and modules set earlier are gone and have to be set
        // again after every install.
        state = State();
        state.newFolder = database.newFolder().string();
        state.pendingFolder = database.pendingFolder().string();
        for (const auto& attachment : options.attachments) {
            state.attachments.push_back(attachment.string());
            state.attachmentNames.push_back(attachment.filename().string());
        }
        state.release = options.release;
        state.breadcrumbs = options.breadcrumbs;
        state.moduleFilter = options.moduleFilter;
    });
    {
        std::lock_guard lock(g_breadcrumbMutex);
        // Old slots keep their text, but no index below the new count reaches them until they are
        // overwritten.
        g_breadcrumbCount.store(0);
    }
    g_reasonLength.store(0);
    if (options.breadcrumbs)
        detail::installQtMessageHandler();

    // Covers the calling thread only; threads started later get theirs through pthread_create
    // below.
    installAltStack();
    installHandlers();
    static std::once_flag terminateOnce;
    // Done once: a second set_terminate would return onTerminate itself as the previous handler,
    // and it would then call itself without end.
    std::call_once(terminateOnce, [] { g_previousTerminate = std::set_terminate(onTerminate); });
    g_installed.store(true);
    detail::log(Level::Debug, "crash handlers installed, reports go to " + options.database.string());
    return true;
}

bool isInstalled()
{
    return g_installed.load();
}

void reassertHandlers()
{
    // Before a successful install there is no State to report from, so this does nothing.
    if (g_installed.load())
        installHandlers();
}

void setTag(std::string_view key, std::string_view value)
{
    // An existing key has its value replaced, so the tags object in the report never has the same
    // key twice.
    publish([&](State& state) {
        for (auto& [k, v] : state.tags) {
            if (k == key) {
                v = value;
                return;
            }
        }
        state.tags.emplace_back(key, value);
    });
}

void setUser(std::string_view id)
{
    publish([&](State& state) {
        state.userId = id;
        state.hasUser = true;
    });
}

void registerModule(std::string_view path)
{
    publish([&](State& state) { state.modules.emplace_back(path); });
}

// Formats the whole JSON object on the caller's stack and takes the mutex just to copy it into a
// slot, so threads that log at once wait briefly.
void addBreadcrumb(std::string_view level, std::string_view category, std::string_view message, std::string_view file,
                   int line)
{
    const State* state = g_state.load();
    if (!state || !state->breadcrumbs)
        return;
    // The message gets what the fixed fields leave of the slot.
    char text[kBreadcrumbSize];
    std::size_t length = 0;
    auto rawText = [&](std::string_view part) {
        // Cuts the part to the space left, so length never goes beyond the buffer.
        const std::size_t n = std::min(part.size(), sizeof(text) - length);
        std::memcpy(text + length, part.data(), n);
        length += n;
    };
    char number[24];
    constexpr std::size_t kTail = 400; // category, level, file and line
    rawText("{\"type\":\"default\",\"message\":\"");
    // The limits are positions in the buffer, not lengths: the message may fill it up to 624, the
    // category up to 824 and the file up to 984. After the file, the line field needs at most 9 +
    // 11 + 2 = 22 bytes, so the closing braces always fit.
    length = detail::appendJsonEscaped(text, length, sizeof(text) - kTail, message);
    rawText("\",\"category\":\"");
    length = detail::appendJsonEscaped(text, length, sizeof(text) - 200, category);
    rawText("\",\"level\":\"");
    // Goes in unescaped, so a level must not contain quotes or backslashes.
    rawText(level);
    rawText("\",\"data\":{\"file\":\"");
    length = detail::appendJsonEscaped(text, length, sizeof(text) - 40, file);
    rawText("\",\"line\":");
    rawText(std::string_view(number, detail::formatDecimal(line, number)));
    rawText("}}");

    std::lock_guard lock(g_breadcrumbMutex);
    const std::uint64_t index = g_breadcrumbCount.load();
    BreadcrumbSlot& slot = g_breadcrumbs[index % kMaxBreadcrumbs];
    slot.sequence.fetch_add(1, std::memory_order_acq_rel); // odd: being written
    std::memcpy(slot.text, text, length);
    slot.length = length;
    slot.sequence.fetch_add(1, std::memory_order_acq_rel);
    // Raised after the slot is complete, so a handler that sees the new count finds the text
    // there.
    g_breadcrumbCount.store(index + 1);
}

namespace testing {

void failNextInstall()
{
    g_failNextInstall.store(true);
}

std::vector<std::pair<std::string, std::string>> tags()
{
    const State* state = g_state.load();
    return state ? state->tags : std::vector<std::pair<std::string, std::string>>();
}

std::string userId()
{
    const State* state = g_state.load();
    return state && state->hasUser ? state->userId : std::string();
}

} // namespace testing

void crashWithReason(std::string_view reason)
{
    detail::setReason(reason);
    std::abort();
}

} // namespace crashcapture

// Every thread started once the handlers are installed gets its own
// alternate stack, whoever starts it (our code, Qt's thread pool, a library):
// without one, a stack overflow on that thread ends the process unreported.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    // RTLD_NEXT finds the definition that follows this one in the lookup order, the real function;
    // a plain call by name would come back here.
    static const auto next = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (!next)
        return EAGAIN;
    if (!crashcapture::isInstalled())
        return next(thread, attributes, routine, argument);
    // The nothrow form is used because callers of this C function expect an error code, not an
    // exception. If memory is short the thread still starts, without its own alternate stack.
    auto* start = new (std::nothrow) crashcapture::ThreadStart{routine, argument};
    if (!start)
        return next(thread, attributes, routine, argument);
    // On success the new thread owns start and may already have freed it; on failure it never ran,
    // so it is freed here.
    const int result = next(thread, attributes, crashcapture::startWithAltStack, start);
    if (result != 0)
        delete start;
    return result;
}
