#include "photoshopUtils/BroadcastWindow.h"

#include <os/Desktop.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <set>
#include <vector>

namespace vel::photoshop {
namespace {

constexpr std::size_t kClassNameUnits = 21;
// The window system's errors other than a taken name.
constexpr int kNotEnoughResources = 8;
constexpr int kClassNameTooLong = 206;
const std::u16string kBaseClassName = u"broadcast_window_";

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The window classes of this process. Every plug-in of the suite carries its
// own copy of this code, yet the window system keeps one class table per
// process: a class name is held as an abstract socket address of this
// process, bound for the rest of its life.
int registerProcessClass(const std::u16string& name)
{
    std::string id = "vz-window-class-" + std::to_string(::getpid()) + "-";
    for (const char16_t unit : name) {
        if (unit > 0x20 && unit < 0x7F && unit != '%') {
            id += static_cast<char>(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "%%%04X", static_cast<unsigned>(unit));
            id += escaped;
        }
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (id.size() + 1 > sizeof address.sun_path)
        return kClassNameTooLong;
    std::memcpy(address.sun_path + 1, id.data(), id.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return kNotEnoughResources;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + id.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EADDRINUSE ? kClassAlreadyExists : kNotEnoughResources;
    }
    return 0; // the socket stays open: the name stays taken
}

// The windows of this process, to find those of a dispatching thread.
std::vector<BroadcastWindow*>& windows()
{
    static std::vector<BroadcastWindow*> list;
    return list;
}

std::atomic<WindowHandle> nextHandle{1};
std::atomic<WindowHandle> foreground{0};

} // namespace

std::u16string registerBroadcastClass(const ClassRegistration& registerClass, int* lastError)
{
    int error = registerClass(kBaseClassName);
    if (error == 0)
        return kBaseClassName;
    for (int attempt = 0; attempt < 1000 && error == kClassAlreadyExists; ++attempt) {
        // The name ends at a zero unit: attempt 0 repeats the base name.
        std::u16string candidate = kBaseClassName;
        if (attempt != 0)
            candidate += static_cast<char16_t>(attempt);
        candidate.resize(std::min(candidate.size(), kClassNameUnits));
        error = registerClass(candidate);
        if (error == 0)
            return candidate;
    }
    if (lastError)
        *lastError = error;
    return {};
}

BroadcastWindow& BroadcastWindow::instance()
{
    static BroadcastWindow window(registerProcessClass);
    return window;
}

BroadcastWindow::BroadcastWindow(const ClassRegistration& registerClass) : owner_(std::this_thread::get_id())
{
    int error = 0;
    className_ = registerBroadcastClass(registerClass, &error);
    if (className_.empty()) {
        os::debuggerOutput("RegisterClassEx - Error " + std::to_string(error) + "\n");
        return;
    }
    handle_ = nextHandle++;
    std::lock_guard lock(registryMutex());
    windows().push_back(this);
}

BroadcastWindow::~BroadcastWindow()
{
    {
        std::lock_guard lock(registryMutex());
        auto& list = windows();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // A task that never ran is abandoned: its waiter sees a broken promise.
    std::lock_guard lock(mutex_);
    pending_.reset();
    handle_ = 0;
}

void BroadcastWindow::runOnWindowThread(std::function<void()> function)
{
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(function));
    std::future<void> done = task->get_future();
    // Only the window holds the task, so that dropping it breaks the promise.
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(task);
        posted_ = true;
    }
    // The window drops the task once it has run (or when it ends), so the
    // poster touches nothing after the wait.
    done.wait();
}

void BroadcastWindow::runPendingTask()
{
    std::shared_ptr<std::packaged_task<void()>> task;
    {
        std::lock_guard lock(mutex_);
        if (!posted_)
            return;
        posted_ = false;
        task = std::move(pending_);
    }
    if (task && task->valid())
        (*task)();
}

void BroadcastWindow::dispatchThreadMessages()
{
    std::vector<BroadcastWindow*> own;
    {
        std::lock_guard lock(registryMutex());
        for (BroadcastWindow* window : windows())
            if (window->owner_ == std::this_thread::get_id())
                own.push_back(window);
    }
    for (BroadcastWindow* window : own)
        window->runPendingTask();
}

bool BroadcastWindow::taskPending() const
{
    std::lock_guard lock(mutex_);
    return posted_;
}

void BroadcastWindow::show()
{
    std::lock_guard lock(mutex_);
    shown_ = handle_ != 0;
}

bool BroadcastWindow::shown() const
{
    std::lock_guard lock(mutex_);
    return shown_;
}

void setForegroundWindow(WindowHandle window)
{
    foreground = window;
}

WindowHandle foregroundWindow()
{
    return foreground;
}

} // namespace vel::photoshop
