#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vel::photoshop {

// Handle of a plug-in window; 0 is none.
using WindowHandle = std::uintptr_t;

// Message that runs the pending task of the window named by its parameter.
inline constexpr unsigned kRunTaskMessage = 0x400 + 101;
// What a failed class registration reports when the name is taken.
inline constexpr int kClassAlreadyExists = 1410;

// Registers window class names for this process: 0 on success,
// kClassAlreadyExists when the name is taken.
using ClassRegistration = std::function<int(const std::u16string& name)>;

// The class name the window gets: the base name, or on a taken name the base
// name followed by one unit of the attempt's number (0 to 999; the first
// success ends, another error ends at once). Empty when none was registered.
std::u16string registerBroadcastClass(const ClassRegistration& registerClass, int* lastError = nullptr);

// One hidden window per plug-in and process, owned by the thread that first
// asks for it (the host's). It runs posted functions on that thread when the
// thread dispatches its messages; the plug-in uses its handle when it brings
// itself to the front.
class BroadcastWindow {
public:
    static BroadcastWindow& instance();

    BroadcastWindow(const ClassRegistration& registerClass);
    ~BroadcastWindow();
    BroadcastWindow(const BroadcastWindow&) = delete;
    BroadcastWindow& operator=(const BroadcastWindow&) = delete;

    WindowHandle handle() const { return handle_; }
    const std::u16string& className() const { return className_; }

    // Runs the function on the window's thread and returns once it has run;
    // never call it on that thread, which would wait for itself. What the
    // function throws stays in its task.
    void runOnWindowThread(std::function<void()> function);

    // Dispatches the messages waiting for the calling thread's windows: the
    // posted task of a window owned by this thread runs here.
    static void dispatchThreadMessages();
    // Whether a posted function waits for the window's thread.
    bool taskPending() const;

    // What the window system was asked last: the window shown, brought to
    // the front.
    void show();
    bool shown() const;

private:
    void runPendingTask();

    std::u16string className_;
    WindowHandle handle_ = 0;
    std::thread::id owner_;
    mutable std::mutex mutex_;
    std::shared_ptr<std::packaged_task<void()>> pending_;
    bool posted_ = false;
    bool shown_ = false;
};

// The window the system brings to the front; 0 when none was.
void setForegroundWindow(WindowHandle window);
WindowHandle foregroundWindow();

} // namespace vel::photoshop
