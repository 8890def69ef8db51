/*
 * Reads a color from a target on the worker and answers through a callback posted with
 * invokeAsync(). An output render with rasterization masks is swapped for the temporary target
 * with the masks removed. Failures are logged and end the run without an answer.
 */
#include "tasks/GetColorTask.h"

#include "GeneralProcessingEngine.h"
#include "IContext.h"
#include "tasks/Utils.h"

#include "orvengine/Target.h"
#include "vuz/Log.h"

#include <ostream>

namespace vel::plugin::logic {

GetColorTask::GetColorTask(const Params& params, GeneralProcessingEngine* owner, Callback colorCallback)
    : IRunnable(params, nullptr), engine(owner), callback(std::move(colorCallback))
{
}

GetColorTask::~GetColorTask() = default;

void GetColorTask::print(std::ostream& stream) const
{
    stream << "GetColorTask ";
}

void GetColorTask::run()
{
    Orv::Target* target = engine->getTarget(params.target);
    if (!target) {
        VUZ_ERROR("Failed to receive color: unable to get target!");
        return;
    }
    Orv::Target* sampled = target;
    if (params.target == ProcessingTarget::Output) {
        const Orv::Dictionary current = target->GetParameters();
        if (!current.GetValueForKey("RasterizationMaskArray").AsValueArray().Empty()) {
            // The masks would tint the sampled color; sample the unmasked render instead.
            Orv::Dictionary unmasked(current, true);
            // Removed from the copy, so the output target keeps its own parameters.
            unmasked.RemoveValueForKey("RasterizationMaskArray");
            Orv::Target* temporary = engine->getTarget(ProcessingTarget::Temporary);
            if (!temporary || !temporary->SetParameters(unmasked)) {
                VUZ_ERROR("Failed to set parameters for temporary target!");
                return;
            }
            sampled = temporary;
        }
    }
    const std::optional<Orv::Color> color = getColorFromTarget(sampled, params.area);
    if (!color) {
        VUZ_ERROR("Failed to receive color!");
        return;
    }
    // Callback and color are copied into the closure, because the queue destroys this task after
    // run(), possibly before the call is made.
    engine->getContext()->invokeAsync([answer = callback, value = *color] { answer(value); });
}

} // namespace vel::plugin::logic
