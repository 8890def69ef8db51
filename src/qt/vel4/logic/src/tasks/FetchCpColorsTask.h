#pragma once

#include "tasks/IRunnable.h"

#include "orv/Value.h"

#include <memory>

namespace vel::plugin::logic {

class CoordinateConverter;
class GeneralProcessingEngine;

// The color under every control point of the local adjustments, sampled
// from a target after an output render and announced all at once.
class FetchCpColorsTask : public IRunnable {
public:
    FetchCpColorsTask(const Params& params, Orv::Dictionary parameters, GeneralProcessingEngine* engine,
                      const std::shared_ptr<CoordinateConverter>& coordinateConverter);
    ~FetchCpColorsTask() override;

    void run() override;
    // The empty result.
    void fail() override;
    void print(std::ostream& stream) const override;

private:
    Orv::Dictionary parameters;
    GeneralProcessingEngine* generalEngine;
    std::shared_ptr<CoordinateConverter> coordinateConverter;
};

} // namespace vel::plugin::logic
