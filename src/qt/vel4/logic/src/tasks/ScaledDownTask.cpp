/*
 * Turns a requested full-resolution area into a rendered 8-bit buffer at a lower level. rescale
 * widens the area to the grid of the coarsest level, asks the subclass for the matching rectangle
 * at the wanted level, gets a buffer of that size through acquireBuffer and has the subclass
 * render into it. On the way it stores outputArea, which createRescaleRequest later copies into
 * the results, so rescale has to run first. Failures to get a size, a buffer or a render come back
 * as a null pointer.
 */
#include "tasks/ScaledDownTask.h"

#include "IImageContainer.h"

#include "orv/Format.h"
#include "vuz/Log.h"

#include <algorithm>
#include <cmath>

namespace vel::plugin::logic {

namespace {

std::int32_t roundedUp(double value)
{
    return static_cast<std::int32_t>(std::ceil(value));
}

std::int32_t truncated(double value)
{
    return static_cast<std::int32_t>(value);
}

} // namespace

ScaledDownTask::ScaledDownTask(const Params& params, const std::shared_ptr<Orv::Progress>& progress,
                               const Orv::Dictionary& taskParameters, ProcessingEngine* owner,
                               IImageContainer* container)
    : IRunnable(params, progress), parameters(taskParameters, true), engine(owner), imageContainer(container)
{
}

ScaledDownTask::~ScaledDownTask() = default;

// An addition of 0 means the render is at the requested scale itself; a positive one marks a
// coarser preview.
bool ScaledDownTask::isLowScale() const
{
    return params.lowScaleAddition > 0;
}

void ScaledDownTask::fail()
{
    sendEmptyResult(engine);
}

// Reads outputArea as the last rescale left it; called earlier, it would report the rectangle the
// task was constructed with.
ProcessingResults ScaledDownTask::createRescaleRequest(const Orv::Size& scaledSize,
                                                       const std::shared_ptr<Orv::PixelData>& buffer)
{
    ProcessingResults results;
    results.type = params.type;
    results.pixelData = buffer;
    results.scale = static_cast<std::int32_t>(params.scale);
    results.lowScaleAddition = params.lowScaleAddition;
    results.area = params.area;
    results.outputArea = outputArea;
    results.scaledSize = scaledSize;
    // A final output render's request number, which tells the views what it shows.
    results.sequenceNumber = params.extra;
    return results;
}

std::shared_ptr<Orv::PixelData> ScaledDownTask::rescale(unsigned level)
{
    const Orv::Rect& area = params.area;
    // Depends on the request's maximum addition, not on the level being rendered, so that all
    // levels of a request get the same alignment. With scale 1 and a maximum of 2 it is 3. The sum
    // is made in 64 bits and clamped, so a negative one becomes 0 rather than a huge unsigned
    // level.
    const auto alignment =
        static_cast<unsigned>(std::max<std::int64_t>(0, std::int64_t{params.scale} + params.maxLowScaleAddition));

    Orv::Size full;
    Orv::Size coarsest;
    ComputeScaledOutputSize(0, full, nullptr);
    ComputeScaledOutputSize(alignment, coarsest, nullptr);
    // The size calls return nothing, so a failure shows only in a size left unset. The check also
    // keeps zero out of the divisions below.
    if (full.width <= 0 || full.height <= 0 || coarsest.width <= 0 || coarsest.height <= 0) {
        VUZ_ERROR("No output size to align {} to, {}", area, static_cast<const IRunnable&>(*this));
        return nullptr;
    }

    // On the pixel grid of the coarsest level, with a margin of 2 coarse pixels.
    Orv::Rect coarse;
    ComputeScaledDownOutputRect(alignment, area, coarse);
    coarse.Inflate(2).Intersect(Orv::Rect::FromSize(coarsest));
    // Real ratios, since the sizes need not divide evenly. For a full width of 1001 and a coarsest
    // width of 126, fx is about 7.944: a coarse x of 8 becomes 63.56, rounded up to 64, and a
    // width of 24 becomes 190.67, rounded up to 191.
    const double fx = static_cast<double>(full.width) / coarsest.width;
    const double fy = static_cast<double>(full.height) / coarsest.height;
    const Orv::Rect aligned(roundedUp(coarse.x * fx), roundedUp(coarse.y * fy), roundedUp(coarse.width * fx),
                            roundedUp(coarse.height * fy));

    Orv::Rect scaled;
    ComputeScaledDownOutputRect(level, aligned, scaled);
    VUZ_DEBUG("{} scaled to {}", aligned, scaled);

    Orv::Size atLevel;
    ComputeScaledOutputSize(level, atLevel, nullptr);
    if (atLevel.width <= 0 || atLevel.height <= 0) {
        VUZ_ERROR("No output size at level {}, {}", level, static_cast<const IRunnable&>(*this));
        return nullptr;
    }
    // Maps the level's rectangle back to full resolution to tell what the buffer really shows.
    // With widths 1001 and 501, gx is about 1.998, so x = 33 gives 65.93, cut to 65. If the
    // requested area sticks out, that is logged and the render still goes ahead.
    const double gx = static_cast<double>(full.width) / atLevel.width;
    const double gy = static_cast<double>(full.height) / atLevel.height;
    outputArea = Orv::Rect(truncated(scaled.x * gx), truncated(scaled.y * gy), truncated(scaled.width * gx),
                           truncated(scaled.height * gy));
    if (!outputArea.Contains(area.GetTopLeftPoint()) || !outputArea.Contains(area.GetBottomRightPoint()))
        VUZ_ERROR("Adjusted rect doesn't fully contain original one! adjusted: {} -> {}, params: {}", scaled,
                  outputArea, params);

    auto buffer = acquireBuffer(scaled.GetSize());
    if (!buffer)
        return nullptr;
    VUZ_DEBUG("for scale {}(scale({}) + lowScaleAddition({})), we'll get from engine rectangle x,y={},{} w,h={},{}",
              level, params.scale, params.lowScaleAddition, scaled.x, scaled.y, scaled.width, scaled.height);
    // Takes the full-resolution rectangle, not the scaled one. The buffer fits because its size
    // was computed from the same level and the same aligned rectangle.
    if (!ComputeScaledOutputSubImage(*buffer, level, aligned, progress.get()))
        return nullptr;
    return buffer;
}

// Checks validity before size, as the two mean different things: the container could not supply a
// buffer, or it supplied one that no longer matches this request.
std::shared_ptr<Orv::PixelData> ScaledDownTask::acquireBuffer(const Orv::Size& size)
{
    auto buffer = imageContainer->resizePixelData(params.type, size, Orv::kSampleTypeUInt8);
    if (!buffer || !buffer->IsValid()) {
        VUZ_ERROR("{} PixelData is invalid, {}", params.type, static_cast<const IRunnable&>(*this));
        return nullptr;
    }
    // Another party resized the container's buffer meanwhile: rendering into
    // it would draw a wrong image, so the render fails instead.
    if (buffer->Size() != size) {
        VUZ_ERROR("PixelData racing error reqSize:{}, realSize:{}, {} ", size, buffer->Size(), params);
        return nullptr;
    }
    return buffer;
}

} // namespace vel::plugin::logic
