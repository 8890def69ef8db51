#pragma once

#include "tasks/ScaledDownTask.h"

#include <cstdint>
#include <memory>

namespace vel::plugin::logic {

class CoordinateConverter;
class GeneralProcessingEngine;

// The previews of the single-image applications: low-scale and full input
// and output previews and the full-scale renders, whole or only the visible
// area. An interrupted full-scale render queues a fresh copy of itself.
class GeneralProcessingTask : public ScaledDownTask {
public:
    GeneralProcessingTask(const Params& params, const std::shared_ptr<Orv::Progress>& progress,
                          Orv::Dictionary parameters, GeneralProcessingEngine* engine, IImageContainer* imageContainer,
                          const std::shared_ptr<CoordinateConverter>& coordinateConverter);
    ~GeneralProcessingTask() override;

    // The final preview of the engine's preview request of that number: a
    // run that ends without a picture lets the engine forget the request.
    void answersPreviewRequest(std::uint64_t request) { previewRequest = request; }

    void run() override;
    std::unique_ptr<IRunnable> cancel() override;
    void fail() override;
    void print(std::ostream& stream) const override;

    void ComputeScaledDownOutputRect(unsigned level, const Orv::Rect& area, Orv::Rect& out) override;
    bool ComputeScaledOutputSubImage(Orv::PixelData& into, unsigned level, const Orv::Rect& area,
                                     Orv::Progress* progress) override;
    void ComputeScaledOutputSize(unsigned level, Orv::Size& out, Orv::Progress* progress) override;

private:
    // The empty result of a run that failed or was cancelled.
    void endWithoutPicture();

    GeneralProcessingEngine* generalEngine;
    std::uint64_t previewRequest = 0;
    std::shared_ptr<CoordinateConverter> coordinateConverter;
};

} // namespace vel::plugin::logic
