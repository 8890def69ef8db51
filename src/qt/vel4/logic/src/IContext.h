#pragma once

#include <functional>

namespace vel::plugin::logic {

// The logic layer's only way back to the GUI thread.
class IContext {
public:
    virtual ~IContext() = default;
    // Queues the function for the GUI thread and returns at once.
    virtual void invokeAsync(const std::function<void()>& function) = 0;
    // Runs the function on the GUI thread and waits for it (at once when
    // called there). The answer carries no meaning.
    virtual int invokeSync(const std::function<void()>& function) = 0;
};

} // namespace vel::plugin::logic
