#pragma once

#include "tasks/IRunnable.h"

#include <cstdint>

namespace vel::plugin::logic {

class HdrProcessingEngine;

// A small image of one input of the series, in a buffer of its own, sized
// for the requested pixel budget; answered with the request's id and
// sequence number. A thumbnail that cannot be rendered is answered without
// pixels, so that a queue waiting for it goes on.
class MergeThumbnailTask : public IRunnable {
public:
    MergeThumbnailTask(const Params& params, HdrProcessingEngine* engine, std::int32_t inputIndex);
    ~MergeThumbnailTask() override;

    void run() override;
    void print(std::ostream& stream) const override;

private:
    void announceNothing();

    HdrProcessingEngine* engine;
    std::int32_t inputIndex;
};

} // namespace vel::plugin::logic
