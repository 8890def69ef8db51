#pragma once

// The final previews (the output and the input at the zoom's scale, not the
// coarse ones before them) that an engine announces to the user interface,
// counted apart before and after the open image is prepared.

#include "IGeneralProcessingEngine.h"
#include "ProcessingResults.h"

#include <QTest>
#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <memory>
#include <optional>

namespace previewarea_test {

class FinalPreviews {
public:
    explicit FinalPreviews(vel::plugin::logic::IGeneralProcessingEngine& engine) : engine(engine)
    {
        counted = engine.resultReady.connect([this](const vel::plugin::logic::ProcessingResults& result) {
            using vel::plugin::logic::ImageType;
            if (!result.pixelData || result.lowScaleAddition != 0)
                return;
            if (result.type == ImageType::Output) {
                ++(prepared ? outputsAfter : outputs);
                lastOutputScale = result.scale;
            } else if (result.type == ImageType::Input) {
                ++(prepared ? inputsAfter : inputs);
                lastInputScale = result.scale;
            }
        });
    }

    // Whether the engine has run everything asked of it so far: a call of
    // the lowest priority is answered after every render queued before it.
    bool engineIdle(int timeoutMs = 120000)
    {
        auto answered = std::make_shared<bool>(false);
        engine.requestGrayLevelAtPoint({0, 0}, 0, vel::plugin::logic::ProcessingTarget::Output,
                                       [answered](std::optional<float>) { *answered = true; });
        return QTest::qWaitFor([&] { return *answered; }, timeoutMs);
    }

    // Set once the image is prepared; the results after it count apart.
    bool prepared = false;
    int outputs = 0;
    int inputs = 0;
    int outputsAfter = 0;
    int inputsAfter = 0;
    std::int32_t lastOutputScale = -1;
    std::int32_t lastInputScale = -1;

private:
    vel::plugin::logic::IGeneralProcessingEngine& engine;
    boost::signals2::scoped_connection counted;
};

} // namespace previewarea_test
