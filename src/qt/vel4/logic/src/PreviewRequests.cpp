/*
 * Remembers one request per target under a mutex, so that an identical preview can be recognised
 * and a late failure cannot erase a newer request.
 */
#include "PreviewRequests.h"

namespace vel::plugin::logic {

std::uint64_t PreviewRequests::asked(ProcessingTarget target, const IRunnable::Params& params,
                                     const Orv::Dictionary& parameters)
{
    Request request{0, params.scale, params.maxLowScaleAddition, params.area, parameters};
    const std::lock_guard lock(mutex);
    // Both targets share this counter and forgetting does not reset it, so an old number cannot
    // match a later request.
    request.number = ++requests;
    of(target) = std::move(request);
    return requests;
}

void PreviewRequests::forget(ProcessingTarget target)
{
    const std::lock_guard lock(mutex);
    of(target).reset();
}

void PreviewRequests::lost(ProcessingTarget target, std::uint64_t request)
{
    const std::lock_guard lock(mutex);
    // If request 7 fails after 8 was asked for the same target, 8 stays.
    if (std::optional<Request>& last = of(target); last && last->number == request)
        last.reset();
}

void PreviewRequests::forgetAll()
{
    const std::lock_guard lock(mutex);
    output.reset();
    input.reset();
}

bool PreviewRequests::matches(ProcessingTarget target, const IRunnable::Params& params,
                              const Orv::Dictionary& parameters) const
{
    const std::lock_guard lock(mutex);
    const std::optional<Request>& last = of(target);
    // With nothing remembered the answer is false, so the caller renders.
    return last && last->scale == params.scale && last->headroom == params.maxLowScaleAddition &&
           last->area == params.area && last->parameters == parameters;
}

} // namespace vel::plugin::logic
