#pragma once

#include "ProcessingResults.h"
#include "tasks/IRunnable.h"

#include "orv/Geometry.h"
#include "orv/PixelData.h"
#include "orv/Progress.h"
#include "orv/Value.h"

#include <memory>

namespace vel::plugin::logic {

class IImageContainer;
class ProcessingEngine;

// The base of the tasks that render below full resolution, often only the
// visible area. rescale aligns the area to the pixel grid of the coarsest
// level of the request, so that every low-scale preview of one request
// covers the same region; the subclasses supply the engine computations for
// their kind of engine object.
class ScaledDownTask : public IRunnable {
public:
    ScaledDownTask(const Params& params, const std::shared_ptr<Orv::Progress>& progress,
                   const Orv::Dictionary& parameters, ProcessingEngine* engine, IImageContainer* imageContainer);
    ~ScaledDownTask() override;

    bool isLowScale() const override;
    // The empty result of the task's image type.
    void fail() override;

    // The rectangle the full-resolution area covers at the level; the out
    // rectangle is left as it was on failure.
    virtual void ComputeScaledDownOutputRect(unsigned level, const Orv::Rect& area, Orv::Rect& out) = 0;
    // Renders the full-resolution area at the level into the buffer.
    virtual bool ComputeScaledOutputSubImage(Orv::PixelData& into, unsigned level, const Orv::Rect& area,
                                             Orv::Progress* progress) = 0;
    // The size of the whole output at the level; left as it was on failure.
    virtual void ComputeScaledOutputSize(unsigned level, Orv::Size& out, Orv::Progress* progress) = 0;
    virtual ProcessingResults createRescaleRequest(const Orv::Size& scaledSize,
                                                   const std::shared_ptr<Orv::PixelData>& buffer);

protected:
    // The task's area rendered at the level, or empty on failure.
    std::shared_ptr<Orv::PixelData> rescale(unsigned level);
    // A buffer of exactly that size from the image container for the task's
    // image type, or empty (after an error line) when the container gives an
    // invalid one or one of another size.
    std::shared_ptr<Orv::PixelData> acquireBuffer(const Orv::Size& size);

    Orv::Rect outputArea;
    Orv::Dictionary parameters;
    ProcessingEngine* engine;
    IImageContainer* imageContainer;
};

} // namespace vel::plugin::logic
