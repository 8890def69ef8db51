#pragma once

#include "tasks/TaskTypes.h"

#include "orv/ColorSpace.h"
#include "orv/Geometry.h"
#include "orv/Image.h"
#include "orv/PixelData.h"

#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <memory>
#include <stdexcept>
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

    // The buffers, input image and output settings of the result renders.
    // The defaults describe a container without any of them.

    // The stored buffer of the type; std::out_of_range for a type without one.
    virtual std::shared_ptr<Orv::PixelData> getPixelData(ImageType type)
    {
        (void)type;
        throw std::out_of_range("no pixel data of that image type");
    }
    // Replaces the Result buffer by one of the input's full (oriented) size;
    // sample type 0 lets the container choose.
    virtual void allocateFullScaleOutputPixelData(std::int32_t sampleType) { (void)sampleType; }
    // Drops the stored buffer of the type, so that a failed render is not
    // taken for a finished one.
    virtual void releasePixelData(ImageType type) { (void)type; }
    // Keeps a reference to the color space the result pixels are in.
    virtual void setOutputColorSpace(Orv::ColorSpace* colorSpace) { (void)colorSpace; }
    virtual std::int32_t getOutputSampleType() const { return 0; }
    // 0 to 3 quarter turns, from the input's EXIF orientation.
    virtual std::int32_t getInputRotation() const { return 0; }
    // The loaded input image, or null.
    virtual const Orv::Image* getInputImage() const { return nullptr; }

    // The merged image of the HDR application: EXIF and pixels, both empty
    // until a merge render sets them.
    struct OutputImageData {
        std::shared_ptr<const Orv::Exif> exif;
        std::shared_ptr<Orv::PixelData> pixelData;
    };
    // Stores the merged output (an empty record clears it). A given source
    // image is taken over (one reference); null keeps the held one. Only the
    // HDR container keeps any of it.
    virtual void setOutputImageData(const OutputImageData& data, Orv::Image* sourceImage)
    {
        (void)data;
        if (sourceImage)
            sourceImage->Release();
    }
};

} // namespace vel::plugin::logic
