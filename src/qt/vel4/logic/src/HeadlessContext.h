#pragma once

#include "IContext.h"

#include <functional>

namespace vel::plugin::logic {

// The context of a program without a GUI thread: every function runs at
// once on the calling thread, so signals and results reach their slots on
// the thread that emits them. Slots must therefore be safe on the engine's
// worker thread.
class HeadlessContext : public IContext {
public:
    void invokeAsync(const std::function<void()>& function) override { function(); }
    int invokeSync(const std::function<void()>& function) override
    {
        function();
        return 0;
    }
};

} // namespace vel::plugin::logic
