#pragma once

#include "tasks/IRunnable.h"
#include "tasks/TaskTypes.h"

#include "orv/Geometry.h"
#include "orv/Value.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace vel::plugin::logic {

// The last final preview asked for of the output, and of the input: its view
// (the scale level, how much coarser its quick previews go, the part of the
// image in view) and the engine parameters it renders with. A request that
// matches it would render the same pixels again. Requests come from the GUI
// thread and from the loaders' threads.
class PreviewRequests {
public:
    // Answers the request's number, which its final preview's task keeps.
    std::uint64_t asked(ProcessingTarget target, const IRunnable::Params& params, const Orv::Dictionary& parameters);
    // The last request's final preview may never be rendered, or there is none.
    void forget(ProcessingTarget target);
    // The final preview of that request ended without a picture (failed,
    // cancelled by a newer preview): forgotten unless a later one was asked.
    void lost(ProcessingTarget target, std::uint64_t request);
    void forgetAll();
    bool matches(ProcessingTarget target, const IRunnable::Params& params, const Orv::Dictionary& parameters) const;

private:
    struct Request {
        std::uint64_t number = 0;
        std::uint32_t scale = 0;
        std::int32_t headroom = 0;
        Orv::Rect area;
        Orv::Dictionary parameters;
    };

    std::optional<Request>& of(ProcessingTarget target) { return target == ProcessingTarget::Output ? output : input; }
    const std::optional<Request>& of(ProcessingTarget target) const
    {
        return target == ProcessingTarget::Output ? output : input;
    }

    mutable std::mutex mutex;
    std::optional<Request> output;
    std::optional<Request> input;
    std::uint64_t requests = 0;
};

} // namespace vel::plugin::logic
