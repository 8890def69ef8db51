#pragma once

#include "common/OrvImagePtr.h"
#include "tasks/TaskTypes.h"

#include "orv/ColorSpace.h"
#include "orv/Exif.h"
#include "orv/Geometry.h"
#include "orv/Image.h"
#include "orv/Metadata.h"
#include "orv/PixelData.h"
#include "orv/Progress.h"
#include "orv/Status.h"
#include "orv/Value.h"

#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vel::plugin::logic {

class IGeneralProcessingEngine;

// The images of the open document: loading, the pixel buffers the engines
// render into, and saving the result. The container emits its signals on the
// GUI thread (through the context's invokeSync) while the emitting thread
// waits.
class IImageContainer {
public:
    enum class ParamsSource : std::int32_t {
        FromFile = 0, // the corrections stored in the opened file (or none)
        Given = 1,    // the text the load request supplied
    };
    struct LoadParams {
        ParamsSource source = ParamsSource::FromFile;
        bool discardGivenParameters = false;
    };
    struct SaveOptions {
        std::int32_t tiffCompression = 0; // 1: compressed TIFF
        std::int32_t tiffSaveType = 0;    // not used by the container
        std::uint32_t jpegQuality = 90;   // percent
    };
    struct LoadResult {
        std::string parameters; // the stored parameter text found in the file
        Orv::StatusTemplate<Orv::ImageStatusCode> status;
    };
    // Values a host knows better than the raw file's EXIF.
    struct RawExifOverrides {
        std::uint32_t isoSpeed = 0; // 0: none
        std::string model;          // empty: none
    };
    // The merged image of the HDR application: EXIF and pixels, both empty
    // until a merge render sets them.
    struct OutputImageData {
        std::shared_ptr<const Orv::Exif> exif;
        std::shared_ptr<Orv::PixelData> pixelData;
        // Or, with no buffer, the merged output read on demand (a single
        // image's, a conversion of each of its pixels).
        std::shared_ptr<const Orv::PixelRows> rows;
    };
    // A result image and the source image a non-destructive TIFF stores
    // beside it. The source image is borrowed from the container that made
    // the record; a holder that keeps it retains it.
    struct ResultImage {
        OrvImagePtr image;
        Orv::Image* sourceImage = nullptr;
        // No image because it would exceed the fixed limit of one image's
        // pixels (Orv::kMaxPixelDataBytes), which no free memory changes.
        bool overImageLimit = false;
    };

    boost::signals2::signal<void(const std::string&, const LoadParams&)> imageLoaded;
    boost::signals2::signal<void()> imageAboutToLoad;
    boost::signals2::signal<void()> imageSaved;
    // The file just opened carries stored corrections that cannot be read
    // whole: the path is the file's, the text says what cannot be read
    // (storedCorrectionsDamage). What can be read opened, the source of a
    // non-destructive file without its corrections when they are unreadable.
    // Emitted after imageLoaded, only with notify.
    boost::signals2::signal<void(const std::string&, const std::string&)> storedCorrectionsDamaged;

    virtual ~IImageContainer() = default;

    // ---- What the render tasks use -------------------------------------------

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
    // Stores the merged output (an empty record clears it). A given source
    // image is taken over (one reference); null keeps the held one. Only the
    // HDR container keeps any of it.
    virtual void setOutputImageData(const OutputImageData& data, Orv::Image* sourceImage)
    {
        (void)data;
        if (sourceImage)
            sourceImage->Release();
    }

    // ---- What the user interface and the hosts use ---------------------------
    // The defaults load nothing and save nothing.

    virtual bool isGrayscale() const { return false; }
    // The corrections of this product stored in the file (compact JSON), or
    // empty. Replaces the document's non-destructive block as a side effect.
    virtual std::string readStoredParameters(const std::string& path)
    {
        (void)path;
        return {};
    }
    // Opens an image file (a non-destructive TIFF of this product opens its
    // unprocessed source). notify: emit imageAboutToLoad and imageLoaded.
    virtual LoadResult loadImage(const std::string& path, const std::string& applicationTypeName,
                                 Orv::Progress* progress, bool notify, const std::string& givenParameters,
                                 bool discardGivenParameters)
    {
        (void)applicationTypeName, (void)progress, (void)notify, (void)givenParameters, (void)discardGivenParameters;
        LoadResult result;
        result.status.code = Orv::kImageStatusInvalidArgument;
        result.status.message = "this container loads no images";
        result.status.path = path;
        return result;
    }
    // Opens a host's raw data file; the input image (not owned), null on failure.
    virtual Orv::Image* loadRawImage(const std::wstring& rawPath, std::int32_t width, std::int32_t height,
                                     std::int32_t bitsPerSample, const std::wstring& iccPath,
                                     const RawExifOverrides* overrides)
    {
        (void)rawPath, (void)width, (void)height, (void)bitsPerSample, (void)iccPath, (void)overrides;
        return nullptr;
    }
    // Makes an image in memory the input (HDR only). A given source image
    // hands the container one reference.
    virtual void loadPixelDataImage(OrvImagePtr image, Orv::Image* sourceImage, const std::string& parameters)
    {
        (void)image, (void)parameters;
        if (sourceImage)
            sourceImage->Release();
    }
    // Writes the Result buffer into an image file; true only when the file is
    // in place. imageSaved follows a successful save.
    virtual bool saveImage(const std::wstring& path, Orv::Dictionary parameters, const SaveOptions& options,
                           Orv::Progress* progress, bool nonDestructive, const std::string& applicationTypeName,
                           bool useTemporaryFile)
    {
        (void)path, (void)parameters, (void)options, (void)nonDestructive, (void)applicationTypeName,
            (void)useTemporaryFile;
        if (progress)
            progress->Complete();
        return false;
    }
    // Writes the Result buffer as a host raw data file.
    virtual bool saveForPhotoshop(const std::string& path)
    {
        (void)path;
        return false;
    }
    // x, y normalized; black when nothing was sampled (pixelCount 0).
    virtual Orv::Color getInputColorAtPoint(float x, float y, float extent, int& pixelCount)
    {
        (void)x, (void)y, (void)extent;
        pixelCount = 0;
        return Orv::Color();
    }
    virtual Orv::Color getOutputColorAtPoint(float x, float y)
    {
        (void)x, (void)y;
        return Orv::Color();
    }
    virtual std::shared_ptr<const Orv::Exif> getExif() const { return {}; }
    virtual std::shared_ptr<const Orv::Metadata::Metadata> getMetadata() const { return {}; }
    // Renders one image file into another without a user interface.
    virtual bool processImage(const std::shared_ptr<IGeneralProcessingEngine>& engine, const std::string& inputPath,
                              const std::string& outputPath, const SaveOptions& options, Orv::Dictionary parameters,
                              std::shared_ptr<Orv::Progress> parentProgress, const std::string& applicationTypeName,
                              bool useTemporaryFile)
    {
        (void)engine, (void)inputPath, (void)outputPath, (void)options, (void)parameters, (void)applicationTypeName,
            (void)useTemporaryFile;
        if (parentProgress)
            parentProgress->Complete();
        return false;
    }
    // The result image (HDR only): empty in every other container.
    virtual ResultImage createResultImage() { return {}; }
    // The result image over the merged pixels themselves, which the container
    // then gives up, so that no copy of a full-size merge stands beside them
    // (HDR only; a new merge makes a new buffer). Without a valid merged
    // output the empty image, and the container keeps what it has.
    virtual ResultImage takeResultImage() { return createResultImage(); }
    virtual void setOutputSampleType(const Orv::SampleType& sampleType) { (void)sampleType; }
    virtual Orv::SampleType getInputSampleType() const { return Orv::kSampleTypeNone; }
    // The output sample type becomes that of the image file, when it opens.
    virtual void initOutputSampleTypeFromFile(const std::string& path) { (void)path; }
    // A document of that size without an image file (resets the previews).
    virtual void setFullImageSize(const Orv::Size& size) { (void)size; }
    // Older parameters that the last conversion could not carry over.
    virtual std::vector<std::string> getNondestructiveStringList() const { return {}; }
    virtual bool hasInputImage() const { return getInputImage() != nullptr; }
    // Whether the stored corrections of the last file opened or read could
    // not be read: the file's source opened without them.
    virtual bool hasUnreadableStoredCorrections() const { return false; }
    // What of the stored corrections of the last file opened or read cannot
    // be read ("\"OrvNonDestructiveData[1]/Engine/TamberParams/TamberC9ntrast\"
    // is no parameter of the engine", "they are no JSON: ..."); empty when
    // they read whole or there are none.
    virtual std::string storedCorrectionsDamage() const { return {}; }
};

} // namespace vel::plugin::logic
