#pragma once

#include "ProcessingResults.h"

#include "orv/Geometry.h"
#include "orv/Progress.h"
#include "orv/Value.h"

#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <memory>

namespace vel::plugin::logic {

class IImageContainer;
class IZoomController;
class INavigatorController;
class ISubImageController;

// The engine as the user interface sees it. Every finished render is
// announced on resultReady, on the GUI thread.
class IProcessingEngine {
public:
    boost::signals2::signal<void(ProcessingResults)> resultReady;

    virtual ~IProcessingEngine() = default;
    // Answers the number that the final render's Output result carries as
    // its sequenceNumber, counting up from 1; 0 when no final render is
    // asked for (quick previews only, or nothing to render).
    virtual std::uint64_t processOutputImage(std::int32_t requestedLowScale, Orv::Dictionary parameters,
                                             const Orv::Dictionary& colorFetchOptions,
                                             std::shared_ptr<Orv::Progress> progress) = 0;
    virtual void processFullScaleOutputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) = 0;
    virtual void prepareResultImage(std::shared_ptr<Orv::Progress> progress, const Orv::Dictionary& parameters,
                                    std::int32_t sampleType) = 0;
    virtual void stop() = 0;
    virtual std::shared_ptr<IImageContainer> getImageContainer() = 0;
    virtual std::shared_ptr<IZoomController> getZoomController() = 0;
    virtual std::shared_ptr<INavigatorController> getNavigatorController() = 0;
    virtual std::shared_ptr<ISubImageController> getSubImageController() = 0;
    // The full-resolution size of the output image.
    virtual Orv::Size getFullOutputSize() = 0;
};

} // namespace vel::plugin::logic
