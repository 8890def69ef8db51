#pragma once

#include "tasks/TaskTypes.h"

#include "orv/Geometry.h"
#include "orv/PixelData.h"

#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <memory>
#include <string>

namespace vel::plugin::logic {

// The images of the open document, as far as the processing engines use
// them. The container emits its signals on the GUI thread (through the
// context's invokeSync) while the loading thread waits.
class IImageContainer {
public:
    enum class ParamsSource : std::int32_t {
        FromFile = 0,
        Given = 1,
    };
    struct LoadParams {
        ParamsSource source = ParamsSource::FromFile;
        bool discardGivenParameters = false;
    };

    boost::signals2::signal<void(const std::string&, const LoadParams&)> imageLoaded;
    boost::signals2::signal<void()> imageAboutToLoad;

    virtual ~IImageContainer() = default;

    // A buffer of the type and size for a render. Input, Output and the
    // full-scale types get a new buffer of their own; the other types get the
    // container's stored buffer, replaced first when its size differs. The
    // caller tests the buffer's status.
    virtual std::shared_ptr<Orv::PixelData> resizePixelData(ImageType type, const Orv::Size& size,
                                                            Orv::SampleType sampleType) = 0;
    // The latest output preview.
    virtual void setOutputPixelData(std::shared_ptr<Orv::PixelData> pixelData) = 0;
    // The number of scale steps the engine may use for the current image.
    virtual std::uint32_t getFullScale() const = 0;
};

} // namespace vel::plugin::logic
