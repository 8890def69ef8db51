#include "ImageContainer.h"

#include "IContext.h"
#include "IGeneralProcessingEngine.h"
#include "ValueToJson.h"
#include "common/RawImageUtils.h"
#include "common/RelativeProgress.h"

#include "orv/Format.h"
#include "orv/Scale.h"
#include "velparams/VelParams.h"
#include "vuz/FileUtils.h"
#include "vuz/Log.h"

#include <orvengine/LegacyConverters.h>
#include <os/Files.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vel::plugin::common {

namespace {

// Compact, UTF-8 kept, strict on invalid UTF-8 (which throws).
std::string compactDump(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::strict);
}

Orv::Dictionary xmpSidecarOptions()
{
    Orv::Dictionary options;
    options.SetValueForKey(Orv::kImageLoadOptionXMPSidecar, Orv::Value(true));
    return options;
}

// A TIFF that holds its unprocessed source page, whatever its stored
// corrections are.
bool hasUnprocessedSource(const std::string& path)
{
    return Orv::GetFileFormatFromPath(path) == Orv::kFileFormatTIFF && Orv::IsNondestructiveTiffImage(path, "");
}

// What a handler that has stored a non-destructive file's block makes of it.
enum class StoredCorrections {
    ThisProducts,  // compact JSON of this product's corrections in corrections
    OtherProducts, // another product edited the image last: it opens as it is
    Unreadable,
};

StoredCorrections storedCorrections(const SmartCopyPasteDataHandler& handler, std::string& corrections)
{
    corrections = currentPluginParamsText(handler);
    if (!corrections.empty())
        return StoredCorrections::ThisProducts;
    return handler.isOtherPluginLastApplied() ? StoredCorrections::OtherProducts : StoredCorrections::Unreadable;
}

void reportUnreadableCorrections(const std::string& path, SmartCopyPasteDataHandler& handler)
{
    VUZ_WARN("The stored corrections of {} cannot be read; its unprocessed source is used without them", path);
    handler.markStoredCorrectionsUnreadable();
}

// The block a saved file stores, with the current corrections in it. None,
// with the reason, when it is longer than the readers take: the file would
// reopen without its corrections.
std::optional<std::string> blockToStore(SmartCopyPasteDataHandler& handler, const Orv::Dictionary& parameters,
                                        const std::string& path)
{
    handler.updateCurrentPluginParams(vel::dictionaryToJsonString(parameters));
    std::string block = compactDump(handler.fullNonDestructiveData());
    if (block.size() > Orv::kMaxStoredParametersSize) {
        VUZ_CRITICAL("{} is not saved: its corrections take {} bytes, more than the {} bytes a file can store",
                     path, block.size(), Orv::kMaxStoredParametersSize);
        return std::nullopt;
    }
    return block;
}

} // namespace

std::string currentPluginParamsText(const SmartCopyPasteDataHandler& handler)
{
    if (!handler.isCurrentPluginWasLastApplied())
        return {};
    const Json params = handler.currentPluginParams();
    // Corrections are an object; anything else is a damaged entry.
    if (!params.is_object())
        return {};
    try {
        return compactDump(params);
    } catch (const std::exception& e) {
        VUZ_ERROR("Stored corrections cannot be written as JSON: {}", e.what());
        return {};
    }
}

bool hasStoredParameters(const std::string& path, std::string& text)
{
    text = vel::readVelParameters(path, vel::kNondestructiveVelParameters);
    return Orv::GetFileFormatFromPath(path) == Orv::kFileFormatTIFF && !text.empty();
}

void loadFullImageAndStoredData(const std::string& path, const Orv::Dictionary& options,
                                SmartCopyPasteDataHandler& handler, OrvImagePtr& holder, Orv::Progress* progress,
                                Orv::ImageStatus& status)
{
    holder.reset(Orv::LoadFullImage(path, options, status, progress));
    if (Orv::GetFileFormatFromPath(path) == Orv::kFileFormatTIFF)
        handler.storeNonDestructiveData(vel::readVelParameters(path, vel::kAnyVelParameters));
}

std::string loadImageFile(const std::string& path, const Orv::Dictionary& options, SmartCopyPasteDataHandler& handler,
                          OrvImagePtr& holder, Orv::Progress* progress, Orv::ImageStatus& status)
{
    std::string text;
    std::string current;
    StoredCorrections stored = StoredCorrections::Unreadable;
    if (hasStoredParameters(path, text)) {
        handler.storeNonDestructiveData(text);
        stored = storedCorrections(handler, current);
    } else if (!hasUnprocessedSource(path)) {
        loadFullImageAndStoredData(path, options, handler, holder, progress, status);
        return {};
    }
    if (stored == StoredCorrections::OtherProducts) {
        holder.reset(Orv::LoadFullImage(path, options, status, progress));
        return text;
    }
    // Found by its mark, the source opens even when the block is damaged,
    // so that a later save keeps the real source.
    std::string frameworkText;
    holder.reset(Orv::LoadNondestructiveTiffImage(path, options, std::string(), frameworkText, status, progress));
    if (stored == StoredCorrections::ThisProducts)
        return current;
    if (holder)
        reportUnreadableCorrections(path, handler);
    return {};
}

std::string loadImageFileForRazodivaz(const std::string& path, const Orv::Dictionary& options,
                                      SmartCopyPasteDataHandler& handler, OrvImagePtr& holder,
                                      Orv::Progress* progress, Orv::ImageStatus& status)
{
    std::string text;
    handler.clearNotConvertedParameters();
    if (!hasStoredParameters(path, text) && !hasUnprocessedSource(path)) {
        loadFullImageAndStoredData(path, options, handler, holder, progress, status);
        return text;
    }
    holder.reset(Orv::LoadNondestructiveTiffImage(path, options, std::string(), text, status, nullptr));
    std::string current;
    StoredCorrections stored = StoredCorrections::Unreadable;
    if (!text.empty()) {
        handler.storeNonDestructiveData(text);
        stored = storedCorrections(handler, current);
    }
    if (stored == StoredCorrections::ThisProducts) {
        text = current;
    } else if (stored == StoredCorrections::OtherProducts) {
        holder.reset(Orv::LoadFullImage(path, options, status, nullptr));
    } else {
        if (holder)
            reportUnreadableCorrections(path, handler);
        text.clear();
    }
    if (progress)
        progress->Complete();
    return text;
}

std::string readPluginParameters(const std::string& path, SmartCopyPasteDataHandler& handler)
{
    std::string text;
    std::string current;
    if (hasStoredParameters(path, text)) {
        handler.storeNonDestructiveData(text);
        if (storedCorrections(handler, current) == StoredCorrections::Unreadable)
            reportUnreadableCorrections(path, handler);
    } else if (hasUnprocessedSource(path)) {
        reportUnreadableCorrections(path, handler);
    }
    return current;
}

std::string readPluginParametersWithXmp(const std::string& path, SmartCopyPasteDataHandler& handler)
{
    std::string text;
    if (!hasStoredParameters(path, text) && !hasUnprocessedSource(path))
        return {};
    Orv::ImageStatus status;
    OrvImagePtr source(
        Orv::LoadNondestructiveTiffImage(path, xmpSidecarOptions(), std::string(), text, status, nullptr));
    source.reset();
    std::string current;
    if (!text.empty()) {
        handler.storeNonDestructiveData(text);
        if (storedCorrections(handler, current) != StoredCorrections::Unreadable)
            return current;
    }
    reportUnreadableCorrections(path, handler);
    return {};
}

} // namespace vel::plugin::common

namespace vel::plugin::logic {

namespace {

constexpr const char* kHdrOnlyMessage = "Should never reach this point. This is HDR-specific method.";

std::shared_ptr<Orv::PixelData> blankPixelData()
{
    auto pixels = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 1, 1, "");
    if (pixels->Buffer(0))
        std::memset(pixels->Buffer(0), 0, static_cast<std::size_t>(pixels->RowBytes(0)) * pixels->Height());
    return pixels;
}

bool isStoredKind(ImageType type)
{
    switch (type) {
    case ImageType::Result:
    case ImageType::LoupeInput:
    case ImageType::LoupeOutput:
    case ImageType::Navigator:
    case ImageType::Histogram:
        return true;
    default:
        return false;
    }
}

// A temporary file of a failed save; one that was never made is no error.
void removeQuietly(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

Orv::Dictionary buildSaveOptions(const IImageContainer::SaveOptions& options)
{
    Orv::Dictionary dictionary;
    dictionary.SetValueForKey(Orv::kImageSaveOptionTIFFCompression, Orv::Value(options.tiffCompression == 1));
    dictionary.SetValueForKey(Orv::kImageSaveOptionJPEGQuality, Orv::Value(options.jpegQuality));
    return dictionary;
}

Orv::Image::TIFFSaveOptions tiffSaveOptions(const IImageContainer::SaveOptions& options)
{
    Orv::Image::TIFFSaveOptions tiff;
    tiff.sampleType = 0;
    tiff.reserved = 0;
    tiff.compression = options.tiffCompression != 1 ? Orv::Image::kTIFFCompressionNone
                                                    : Orv::Image::kTIFFCompressionLZW;
    tiff.predictor = 2;
    tiff.byteOrder = 0;
    return tiff;
}

Orv::Image::JPEGSaveOptions jpegSaveOptions(const IImageContainer::SaveOptions& options)
{
    Orv::Image::JPEGSaveOptions jpeg;
    jpeg.quality = options.jpegQuality;
    jpeg.progressive = 0;
    jpeg.optimizeCoding = 1;
    jpeg.chromaSubsampling = 0;
    return jpeg;
}

std::uint32_t rawSampleDepth(Orv::SampleType sampleType)
{
    switch (static_cast<int>(sampleType)) {
    case 1:
        return 8;
    case 2:
    case 3:
    case 4:
        return 16;
    case 7:
        return 32;
    default:
        return 0;
    }
}

// ---- Construction ------------------------------------------------------------

ImageContainer::ImageContainer(const std::string& productName, const std::string& version, IContext* context,
                               const std::string& dynamicFilterKey)
    : m_context(context), m_dataHandler(productName, version, dynamicFilterKey), m_version(version)
{
    for (ImageType type : {ImageType::Result, ImageType::LoupeInput, ImageType::LoupeOutput, ImageType::Navigator,
                           ImageType::Histogram})
        m_pixelStore[type] = std::make_shared<Orv::PixelData>(Orv::kSampleTypeNone, Orv::kSampleLayoutNone, -1, -1, "");
}

ImageContainer::~ImageContainer()
{
    if (m_outputColorSpace)
        m_outputColorSpace->Release();
}

void ImageContainer::resetNonDestructiveData()
{
    m_dataHandler.storeNonDestructiveData(
        makeNonDestructiveBlock(Json(""), m_dataHandler.currentPluginName(), m_version).dump());
    m_blockReadForNextImage = false;
}

bool ImageContainer::takeBlockReadForNextImage()
{
    return std::exchange(m_blockReadForNextImage, false);
}

void ImageContainer::emitOnGuiThread(const std::function<void()>& emission)
{
    if (m_context)
        m_context->invokeSync(emission);
    else
        emission();
}

// ---- Loading -----------------------------------------------------------------

bool ImageContainer::isGrayscale() const
{
    return m_grayscale;
}

std::string ImageContainer::readStoredParameters(const std::string& path)
{
    // The block of the file, or a fresh one when it has none: the previous
    // document's block must not reach the image opened with these parameters.
    resetNonDestructiveData();
    m_blockReadForNextImage = true;
    // A file not written yet (the result of a merge, named before it is
    // saved) holds none: reading it would only log that it cannot be opened.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(path), error))
        return {};
    return readPluginParameters(path, m_dataHandler);
}

std::string ImageContainer::readPluginParameters(const std::string& path, SmartCopyPasteDataHandler& handler)
{
    return common::readPluginParameters(path, handler);
}

std::string ImageContainer::loadImageFile(const std::string& path, const Orv::Dictionary& options,
                                          SmartCopyPasteDataHandler& handler, OrvImagePtr& holder,
                                          Orv::Progress* progress, Orv::ImageStatus& status)
{
    return common::loadImageFile(path, options, handler, holder, progress, status);
}

IImageContainer::LoadResult ImageContainer::loadImage(const std::string& path, const std::string& applicationTypeName,
                                                      Orv::Progress* progress, bool notify,
                                                      const std::string& givenParameters,
                                                      bool discardGivenParameters)
{
    (void)applicationTypeName;
    if (notify)
        emitOnGuiThread([this] { imageAboutToLoad(); });

    LoadResult result;
    std::string text;
    if (!readInputFile(path, progress, result.status, text))
        return result;

    const bool stored = !text.empty() && m_dataHandler.isCurrentPluginWasLastApplied() &&
                        !m_dataHandler.currentPluginParams().is_null();
    LoadParams params;
    params.discardGivenParameters = discardGivenParameters;
    std::string announced;
    if (stored) {
        params.source = ParamsSource::FromFile;
        announced = text;
    } else {
        params.source = ParamsSource::Given;
        announced = discardGivenParameters ? std::string() : givenParameters;
    }
    notifyImageLoaded(m_inputImage.get(), notify, announced, params);
    if (const std::string damage = storedCorrectionsDamage(); !damage.empty()) {
        VUZ_ERROR("The stored corrections of {} cannot be read whole: {}", path, damage);
        if (notify)
            emitOnGuiThread([this, path, damage] { storedCorrectionsDamaged(path, damage); });
    }

    result.parameters = text;
    return result;
}

bool ImageContainer::readInputFile(const std::string& path, Orv::Progress* progress, Orv::ImageStatus& status,
                                   std::string& text)
{
    Orv::Dictionary options;
    options.SetValueForKey(Orv::kImageLoadOptionXMPSidecar, Orv::Value(true));
    // Every document starts from an empty block, so that a file without one
    // (a JPEG) does not inherit the previous document's corrections.
    resetNonDestructiveData();
    text = loadImageFile(path, options, m_dataHandler, m_inputImage, progress, status);

    if (status.code != Orv::kImageStatusOk || !m_inputImage) {
        VUZ_ERROR("Unable to load image {}", path);
        if (status.code == Orv::kImageStatusOk)
            status.code = Orv::kImageStatusInvalidImage;
        // The EXIF of an image that is gone must not describe the next render.
        m_inputExif.reset();
        return false;
    }

    const auto metadata = m_inputImage->GetMetadata();
    m_grayscale = metadata && metadata->IsGrayscale();
    m_inputExif = m_inputImage->GetExif();
    if (!m_inputExif)
        VUZ_ERROR("Unable to load exif for {} ", path);
    return true;
}

void ImageContainer::notifyImageLoaded(const Orv::Image* image, bool notify, const std::string& text,
                                       const LoadParams& params)
{
    if (image) {
        resetPixelData();
        m_fullScale = static_cast<std::uint32_t>(Orv::FullScaleForImageSize(image->Size()));
    }
    if (notify)
        emitOnGuiThread([this, text, params] { imageLoaded(text, params); });
}

void ImageContainer::resetPixelData()
{
    std::lock_guard lock(m_imagesMutex);
    m_outputPixelData = blankPixelData();
    for (ImageType type : {ImageType::LoupeInput, ImageType::LoupeOutput, ImageType::Navigator})
        m_pixelStore[type] = blankPixelData();
}

Orv::Image* ImageContainer::loadRawImage(const std::wstring& rawPath, std::int32_t width, std::int32_t height,
                                         std::int32_t bitsPerSample, const std::wstring& iccPath,
                                         const RawExifOverrides* overrides)
{
    emitOnGuiThread([this] { imageAboutToLoad(); });

    m_inputImage = common::readRawImage(rawPath, width, height, bitsPerSample, iccPath);
    // A host image carries no stored corrections and is never grayscale; the
    // previous document's block and flag must not reach its saved result.
    resetNonDestructiveData();
    m_grayscale = false;
    if (m_inputImage) {
        auto exif = std::make_shared<Orv::Exif>(*m_inputImage->GetExif());
        if (overrides) {
            if (overrides->isoSpeed != 0)
                exif->SetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey,
                               Orv::Value(static_cast<std::int32_t>(overrides->isoSpeed)));
            if (!overrides->model.empty())
                exif->SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value(overrides->model));
        }
        m_inputExif = std::move(exif);
        resetPixelData();
    } else {
        m_inputExif.reset();
    }
    m_fullScale = static_cast<std::uint32_t>(Orv::FullScaleForImageSize(Orv::Size(width, height)));

    const LoadParams params{ParamsSource::FromFile, false};
    emitOnGuiThread([this, params] { imageLoaded(std::string(), params); });
    return m_inputImage.get();
}

void ImageContainer::loadPixelDataImage(OrvImagePtr image, Orv::Image* sourceImage, const std::string& parameters)
{
    (void)image, (void)parameters;
    VUZ_ERROR(kHdrOnlyMessage);
    if (sourceImage)
        sourceImage->Release();
}

void ImageContainer::setFullImageSize(const Orv::Size& size)
{
    resetPixelData();
    m_fullScale = static_cast<std::uint32_t>(Orv::FullScaleForImageSize(size));
    const LoadParams params{ParamsSource::FromFile, false};
    emitOnGuiThread([this, params] { imageLoaded(std::string(), params); });
}

void ImageContainer::initOutputSampleTypeFromFile(const std::string& path)
{
    Orv::ImageStatus status;
    OrvImagePtr info(Orv::LoadInfoImage(path, Orv::Dictionary(), status, nullptr));
    if (info)
        setOutputSampleType(info->GetSampleType());
}

// ---- Accessors ---------------------------------------------------------------

void ImageContainer::setOutputSampleType(const Orv::SampleType& sampleType)
{
    m_outputSampleType = sampleType;
}

std::int32_t ImageContainer::getOutputSampleType() const
{
    return m_outputSampleType;
}

Orv::SampleType ImageContainer::getInputSampleType() const
{
    return m_inputImage ? m_inputImage->GetSampleType() : Orv::kSampleTypeNone;
}

std::shared_ptr<const Orv::Exif> ImageContainer::getExif() const
{
    return m_inputExif;
}

std::shared_ptr<const Orv::Metadata::Metadata> ImageContainer::getMetadata() const
{
    return m_inputImage ? m_inputImage->GetMetadata() : nullptr;
}

std::vector<std::string> ImageContainer::getNondestructiveStringList() const
{
    return m_dataHandler.notConvertedParameters();
}

bool ImageContainer::hasInputImage() const
{
    return m_inputImage != nullptr;
}

bool ImageContainer::hasUnreadableStoredCorrections() const
{
    return m_dataHandler.storedCorrectionsUnreadable();
}

std::string ImageContainer::storedCorrectionsDamage() const
{
    const StoredBlockReading& reading = m_dataHandler.storedBlockReading();
    if (m_dataHandler.storedCorrectionsUnreadable() && reading.whole())
        return "no corrections of this product are found beside the file's unprocessed source";
    return reading.description();
}

std::uint32_t ImageContainer::getFullScale() const
{
    return m_fullScale;
}

std::int32_t ImageContainer::getInputRotation() const
{
    return m_inputExif ? static_cast<std::int32_t>(rotationFromExif(*m_inputExif))
                       : static_cast<std::int32_t>(Rotation::NoRotation);
}

const Orv::Image* ImageContainer::getInputImage() const
{
    return m_inputImage.get();
}

std::shared_ptr<Orv::PixelData> ImageContainer::getPixelData(ImageType type)
{
    std::lock_guard lock(m_imagesMutex);
    // The output preview lives outside the store but is a real buffer too.
    if (type == ImageType::Output)
        return m_outputPixelData;
    return m_pixelStore.at(type);
}

Orv::Color ImageContainer::getInputColorAtPoint(float x, float y, float extent, int& pixelCount)
{
    Orv::Color color(Orv::ColorSpace::sRGBColorSpace(), 0, 0, 0);
    pixelCount = 0;
    if (m_inputImage) {
        const Orv::Size size = m_inputImage->Size();
        pixelCount = m_inputImage->GetColorAtPoint(static_cast<float>(size.width) * x,
                                                   static_cast<float>(size.height) * y, extent, color);
    }
    if (pixelCount == 0)
        VUZ_WARN("pixelNumber is zero; getting Color from Input image failed");
    return color;
}

Orv::Color ImageContainer::getOutputColorAtPoint(float x, float y)
{
    std::lock_guard lock(m_imagesMutex);
    Orv::Color color(Orv::ColorSpace::sRGBColorSpace(), 0, 0, 0);
    if (!m_outputPixelData)
        return color;
    // Read in place: a copy of the whole preview per call made every history
    // step of a list of adjustments copy it once per adjustment. The lock
    // keeps the pixels from changing while the image lives.
    OrvImagePtr image(Orv::CreateImageSharingPixelData(m_outputPixelData, Orv::Exif(), nullptr));
    if (image) {
        const Orv::Size size = image->Size();
        const int count = image->GetColorAtPoint(static_cast<float>(size.width) * x,
                                                 static_cast<float>(size.height) * y, 0, color);
        if (count == 0)
            VUZ_WARN("pixelNumber is zero; getting Color from Output image failed");
    }
    return color;
}

// ---- The pixel store ---------------------------------------------------------

void ImageContainer::allocateFullScaleOutputPixelData(std::int32_t sampleType)
{
    std::lock_guard lock(m_imagesMutex);
    if (!m_inputImage) {
        VUZ_ERROR("No input image to allocate the result for");
        m_pixelStore[ImageType::Result].reset();
        if (m_streamedResultRows)
            std::exchange(m_streamedResultRows, nullptr)->Fail();
        return;
    }
    Orv::Size size = m_inputImage->Size();
    if (m_inputExif) {
        const Rotation rotation = rotationFromExif(*m_inputExif);
        if (rotation == Rotation::Right || rotation == Rotation::Left)
            size = Orv::Size(size.height, size.width);
    }
    const Orv::SampleLayout layout = Orv::GetInterlacedSampleLayout(m_inputImage->GetSampleLayout());
    auto type = static_cast<Orv::SampleType>(sampleType);
    if (type == Orv::kSampleTypeNone)
        type = m_outputSampleType;
    if (type == Orv::kSampleTypeNone)
        type = m_inputImage->GetSampleType();
    auto result = std::make_shared<Orv::PixelData>(type, layout, size, "");
    if (m_streamedResultRows) {
        // The save that waits for this render may start on the rows now.
        if (result->IsValid()) {
            result->SetRowsReady(m_streamedResultRows);
            m_streamedResultRows->Publish(0);
        } else {
            m_streamedResultRows->Fail();
        }
        m_streamedResultRows.reset();
    }
    m_pixelStore[ImageType::Result] = std::move(result);
}

std::shared_ptr<Orv::PixelData> ImageContainer::resizePixelData(ImageType type, const Orv::Size& size,
                                                                Orv::SampleType sampleType)
{
    if (type == ImageType::Input || type == ImageType::Output || type == ImageType::FullScaleInput ||
        type == ImageType::FullScaleOutput)
        return std::make_shared<Orv::PixelData>(sampleType, Orv::kSampleLayoutRGB, size, "");

    std::lock_guard lock(m_imagesMutex);
    auto& entry = m_pixelStore.at(type);
    if (!entry || entry->Width() != size.width || entry->Height() != size.height) {
        entry = std::make_shared<Orv::PixelData>(sampleType, Orv::kSampleLayoutRGB, size, "");
        if (entry->Status != Orv::kPixelDataStatusOk)
            VUZ_ERROR("PixelData allocation failed type:{} size:{} status:{}", type, size, entry->Status);
    }
    return entry;
}

void ImageContainer::setOutputPixelData(std::shared_ptr<Orv::PixelData> pixelData)
{
    std::lock_guard lock(m_imagesMutex);
    m_outputPixelData = std::move(pixelData);
}

void ImageContainer::releasePixelData(ImageType type)
{
    if (!isStoredKind(type))
        return;
    std::lock_guard lock(m_imagesMutex);
    m_pixelStore[type].reset();
}

void ImageContainer::setOutputColorSpace(Orv::ColorSpace* colorSpace)
{
    if (colorSpace)
        colorSpace->Retain();
    if (m_outputColorSpace)
        m_outputColorSpace->Release();
    m_outputColorSpace = colorSpace;
}

// ---- The result --------------------------------------------------------------

IImageContainer::ResultImage ImageContainer::createResultImage()
{
    VUZ_ERROR(kHdrOnlyMessage);
    return {};
}

void ImageContainer::setOutputImageData(const OutputImageData& data, Orv::Image* sourceImage)
{
    (void)data;
    VUZ_ERROR(kHdrOnlyMessage);
    if (sourceImage)
        sourceImage->Release();
}

Orv::Image* ImageContainer::imageForNondestructive()
{
    return m_inputImage.get();
}

OrvImagePtr ImageContainer::getImageWithExif()
{
    std::shared_ptr<Orv::PixelData> result;
    {
        std::lock_guard lock(m_imagesMutex);
        result = m_pixelStore.at(ImageType::Result);
    }
    if (!result)
        return {};
    Orv::Exif exif = m_inputExif ? *m_inputExif : Orv::Exif();
    // The result's pixels are already upright.
    exif.SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(1));
    if (!m_outputColorSpace)
        VUZ_ERROR("Color profile is missing.");
    // The image shares the buffer: a result render fills a new one, so
    // nothing writes these pixels while the image lives.
    return OrvImagePtr(Orv::CreateImageSharingPixelData(result, exif, m_outputColorSpace));
}

std::shared_ptr<const Orv::Metadata::Metadata>
ImageContainer::updatedMetadata(const std::set<Orv::Metadata::TagId>& remove,
                                const std::map<Orv::Metadata::TagId, Orv::Metadata::TagValue>& set) const
{
    std::shared_ptr<const Orv::Metadata::Metadata> base = getMetadata();
    if (!base)
        base = std::make_shared<Orv::Metadata::Metadata>();
    return base->CreateUpdatedMetadata({}, remove, set);
}

// ---- Saving ------------------------------------------------------------------

bool ImageContainer::saveImage(const std::wstring& path, Orv::Dictionary parameters, const SaveOptions& options,
                               Orv::Progress* progress, bool nonDestructive, const std::string& applicationTypeName,
                               bool useTemporaryFile)
{
    if (!writeResultFile(path, std::move(parameters), options, progress, nonDestructive, applicationTypeName,
                         useTemporaryFile))
        return false;
    releaseSavedResult();
    return true;
}

bool ImageContainer::writeResultFile(const std::wstring& path, Orv::Dictionary parameters, const SaveOptions& options,
                                     Orv::Progress* progress, bool nonDestructive,
                                     const std::string& applicationTypeName, bool useTemporaryFile)
{
    const auto fail = [progress] {
        // A waiter on the progress is released on every failure, too.
        if (progress)
            progress->Complete();
        return false;
    };
    const std::string narrowPath = vuz::toUtf8(path);
    std::shared_ptr<Orv::PixelData> result;
    {
        std::lock_guard lock(m_imagesMutex);
        result = m_pixelStore.at(ImageType::Result);
    }
    if (!result || result->Status != Orv::kPixelDataStatusOk) {
        VUZ_ERROR("Invalid pixel data: {}", narrowPath);
        return fail();
    }

    // A non-destructive file is a TIFF; any other name gets the plain format it names.
    if (nonDestructive && Orv::GetFileFormatFromPath(narrowPath) != Orv::kFileFormatTIFF) {
        VUZ_WARN("{} is no TIFF file name; saving without the source image", narrowPath);
        nonDestructive = false;
    }

    // Every file is written through a temporary one: the framework's writers
    // write beside the target under the suite's hidden temporary name and
    // move the whole file over it (a link there is replaced, never its
    // destination; a FIFO, a device or a folder is refused), with the old
    // file's mode and owner. A failed or killed write leaves the old file as
    // it was and no photograph under another name; the next write into the
    // folder removes what a killed one left. So a save with a temporary file
    // needs none of its own, and the writers' messages name the target.
    (void)useTemporaryFile;
    bool ok = false;
    try {
        ok = nonDestructive ? writeNondestructiveTiff(path, parameters, options, progress, applicationTypeName)
                            : writeImage(path, parameters, options, progress);
    } catch (const std::exception& e) {
        VUZ_CRITICAL("Failed to save image {}: {}", narrowPath, e.what());
        ok = false;
    }
    if (!ok)
        return fail();
    return true;
}

void ImageContainer::releaseSavedResult()
{
    {
        std::lock_guard lock(m_imagesMutex);
        m_pixelStore[ImageType::Result].reset();
    }
    VUZ_TRACE("ImageType::Result reset after save nondistrImage");
    emitOnGuiThread([this] { imageSaved(); });
}

bool ImageContainer::writeImage(const std::wstring& target, const Orv::Dictionary& parameters,
                                const SaveOptions& options, Orv::Progress* progress)
{
    using Orv::Metadata::kTagLegacyParameters;
    using Orv::Metadata::kTagNonDestructiveData;
    OrvImagePtr image = getImageWithExif();
    if (!image)
        return false;
    const std::string name = vuz::toUtf8(target);
    Orv::ImageStatus status;
    switch (Orv::GetFileFormatFromPath(name)) {
    case Orv::kFileFormatTIFF: {
        const std::optional<std::string> block = common::blockToStore(m_dataHandler, parameters, name);
        if (!block)
            return false;
        const auto metadata = updatedMetadata({kTagLegacyParameters}, {{kTagNonDestructiveData, *block}});
        return image->SaveAsTIFF(name, metadata, tiffSaveOptions(options), status, progress);
    }
    case Orv::kFileFormatJPEG: {
        // A JPEG carries no corrections block, not even the input file's.
        const auto metadata = updatedMetadata({kTagLegacyParameters, kTagNonDestructiveData}, {});
        return image->SaveAsJPEG(name, metadata, jpegSaveOptions(options), status, progress);
    }
    default:
        return image->SaveDeduceFormat(name, buildSaveOptions(options), status, progress);
    }
}

bool ImageContainer::writeNondestructiveTiff(const std::wstring& target, const Orv::Dictionary& parameters,
                                             const SaveOptions& options, Orv::Progress* progress,
                                             const std::string& applicationTypeName)
{
    using Orv::Metadata::kTagApplicationType;
    using Orv::Metadata::kTagLegacyParameters;
    using Orv::Metadata::kTagNonDestructiveData;
    OrvImagePtr image = getImageWithExif();
    if (!image)
        return false;
    Orv::Dictionary saveOptions = buildSaveOptions(options);
    saveOptions.SetValueForKey(Orv::kImageSaveOptionOutputColorProfile, Orv::Value(true));
    saveOptions.SetValueForKey(Orv::kImageSaveOptionEXIFData, Orv::Value(true));
    const std::optional<std::string> block = common::blockToStore(m_dataHandler, parameters, vuz::toUtf8(target));
    if (!block)
        return false;
    const auto metadata = updatedMetadata({kTagLegacyParameters},
                                          {{kTagApplicationType, applicationTypeName}, {kTagNonDestructiveData, *block}});
    Orv::ImageStatus status;
    return image->SaveAsTiffNondestructive(imageForNondestructive(), metadata, vuz::toUtf8(target), saveOptions,
                                           status, progress);
}

namespace {

// The host's own picture file, opened for writing in place when it is a
// regular file (not a link) of exactly the picture's size; -1 otherwise.
int openHostPictureFile(const std::filesystem::path& path, std::uint64_t size)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) != size) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Copies the rows into the file's first size bytes through a shared mapping
// of them; false, with the reason logged, when it cannot be made.
bool copyThroughMapping(int fd, std::uint64_t size, const std::function<void(std::uint8_t*)>& copyRows)
{
    void* mapped = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        VUZ_ERROR("Failed to write to memory mapping: {}", std::generic_category().message(errno));
        return false;
    }
    copyRows(static_cast<std::uint8_t*>(mapped));
    ::msync(mapped, static_cast<std::size_t>(size), MS_SYNC);
    ::munmap(mapped, static_cast<std::size_t>(size));
    return true;
}

} // namespace

bool ImageContainer::saveForPhotoshop(const std::string& path)
{
    std::shared_ptr<Orv::PixelData> buffer;
    {
        std::lock_guard lock(m_imagesMutex);
        const auto entry = m_pixelStore.find(ImageType::Result);
        if (entry == m_pixelStore.end()) {
            VUZ_ERROR("Failed to write file because ImageType::Result is absent");
            return false;
        }
        buffer = entry->second;
    }
    if (!buffer) {
        VUZ_ERROR("Failed to write file because ImageType::Result empty");
        return false;
    }
    if (buffer->Status != Orv::kPixelDataStatusOk) {
        VUZ_ERROR("Failed to write file because ImageType::Result is invalid");
        return false;
    }
    const Orv::SampleType sampleType = buffer->GetSampleType();
    const std::uint64_t depth = rawSampleDepth(sampleType);
    VUZ_DEBUG("SampleType on Save: {}", static_cast<int>(sampleType));
    VUZ_TRACE("ImageType::Result sample depth {}", depth);
    const auto width = static_cast<std::uint64_t>(buffer->Width());
    const auto height = static_cast<std::uint64_t>(buffer->Height());
    const std::uint64_t size = width * height * depth * 3 / 8;
    VUZ_TRACE("ImageType::Result pic size {}", size);
    if (size == 0) {
        VUZ_ERROR("Failed to write file because ImageType::Result zero size");
        return false;
    }
    std::uint8_t* const plane = buffer->Buffer(0);
    if (!plane) {
        VUZ_ERROR("Failed to write file because ImageType::Result has null data");
        return false;
    }
    // The host reads three samples per pixel; a gray buffer holds a third of that.
    const std::uint64_t rowBytes = width * depth * 3 / 8;
    if (buffer->ChannelCount() != 3 || static_cast<std::uint64_t>(buffer->RowBytes(0)) < rowBytes) {
        VUZ_ERROR("Failed to write file because ImageType::Result is not RGB");
        return false;
    }

    const auto copyRows = [&](std::uint8_t* out) {
        for (std::uint64_t y = 0; y < height; ++y)
            std::memcpy(out + y * rowBytes, buffer->Row<std::uint8_t>(static_cast<std::int32_t>(y)),
                        static_cast<std::size_t>(rowBytes));
    };
    const std::filesystem::path target(path);
    // The host keeps its picture file mapped while the application runs and
    // reads that mapping back afterwards: its file is written in place,
    // through the descriptor that was checked.
    if (const int fd = openHostPictureFile(target, size); fd >= 0) {
        const bool copied = copyThroughMapping(fd, size, copyRows);
        ::close(fd);
        if (!copied)
            return false;
    } else {
        // Anything else the name stands for (nothing yet, a link, a file of
        // another size) is replaced by a file written beside it under the
        // suite's hidden temporary name and moved over it: never a link's
        // destination, a failed write leaves what was there, and what a
        // killed one left goes with the next write into the folder.
        std::string temporary;
        std::string error;
        const int created =
            os::files::createTemporary(target.parent_path().string(), target.filename().string(), temporary, error);
        if (created < 0) {
            VUZ_ERROR("Failed to write to memory mapping: cannot create a file beside {}: {}", path, error);
            return false;
        }
        bool copied = ::ftruncate(created, static_cast<off_t>(size)) == 0;
        if (!copied)
            VUZ_ERROR("Failed to write to memory mapping: cannot resize {}: {}", temporary,
                      std::generic_category().message(errno));
        copied = copied && copyThroughMapping(created, size, copyRows);
        ::close(created);
        // It takes the old file's place with its mode and owner.
        if (copied)
            os::files::takeOverAttributes(temporary, path);
        if (!copied || !vuz::file::moveFile(vuz::fromUtf8(temporary), vuz::fromUtf8(path))) {
            removeQuietly(temporary);
            return false;
        }
    }

    {
        std::lock_guard lock(m_imagesMutex);
        const auto& now = m_pixelStore[ImageType::Result];
        if (!now || now->Buffer(0) != plane)
            VUZ_ERROR("PixelData buffer invalidated while writing to file");
    }
    return true;
}

// ---- A processing run --------------------------------------------------------

namespace {

// A reference of the holder's own to a framework object.
template <typename T>
std::unique_ptr<T, OrvObjectRelease> retained(T* object)
{
    if (object)
        object->Retain();
    return std::unique_ptr<T, OrvObjectRelease>(object);
}

} // namespace

// Everything the open image is shown and saved with, put back into the
// container however the run beside it ends. The image stays the input while
// the run's file is read, so that it is never missing meanwhile.
class ImageContainer::KeptOpenImage {
public:
    explicit KeptOpenImage(ImageContainer& container)
        : m_container(container), m_image(retained(container.m_inputImage.get())), m_exif(container.m_inputExif),
          m_handler(container.m_dataHandler), m_grayscale(container.m_grayscale),
          m_blockReadForNextImage(container.m_blockReadForNextImage),
          m_outputColorSpace(retained(container.m_outputColorSpace))
    {
    }
    ~KeptOpenImage()
    {
        m_container.m_inputImage = std::move(m_image);
        m_container.m_inputExif = std::move(m_exif);
        m_container.m_dataHandler = std::move(m_handler);
        m_container.m_grayscale = m_grayscale;
        m_container.m_blockReadForNextImage = m_blockReadForNextImage;
        m_container.setOutputColorSpace(m_outputColorSpace.get());
    }
    KeptOpenImage(const KeptOpenImage&) = delete;
    KeptOpenImage& operator=(const KeptOpenImage&) = delete;

private:
    ImageContainer& m_container;
    OrvImagePtr m_image;
    std::shared_ptr<const Orv::Exif> m_exif;
    SmartCopyPasteDataHandler m_handler;
    bool m_grayscale;
    bool m_blockReadForNextImage;
    OrvColorSpacePtr m_outputColorSpace;
};

bool ImageContainer::processImage(const std::shared_ptr<IGeneralProcessingEngine>& engine,
                                  const std::string& inputPath, const std::string& outputPath,
                                  const SaveOptions& options, Orv::Dictionary parameters,
                                  std::shared_ptr<Orv::Progress> parentProgress,
                                  const std::string& applicationTypeName, bool useTemporaryFile)
{
    // Loading, rendering and saving each bring the stage to 1: a third each.
    auto progress = std::make_shared<RelativeProgress>(parentProgress, 1.0 / 3.0);
    // The open image goes on being the one shown and saved: the run's file
    // takes its place only for the run, and its previews stay as they are.
    std::optional<KeptOpenImage> kept;
    if (m_inputImage)
        kept.emplace(*this);
    Orv::ImageStatus status;
    std::string text;
    if (readInputFile(inputPath, progress.get(), status, text) && !kept)
        notifyImageLoaded(m_inputImage.get(), false, std::string(), LoadParams{});
    if (!m_inputImage) {
        VUZ_ERROR("Could not load image: {}", inputPath);
        // The caller's progress completes on every way out, so no waiter stays behind.
        if (parentProgress)
            parentProgress->Complete();
        return false;
    }
    return renderAndSave(engine, outputPath, options, std::move(parameters), parentProgress, *progress,
                         applicationTypeName, useTemporaryFile);
}

bool ImageContainer::processOpenImage(const std::shared_ptr<IGeneralProcessingEngine>& engine,
                                      const std::string& outputPath, const SaveOptions& options,
                                      Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> parentProgress,
                                      const std::string& applicationTypeName, bool useTemporaryFile)
{
    auto progress = std::make_shared<RelativeProgress>(parentProgress, 1.0 / 3.0);
    if (!m_inputImage) {
        VUZ_ERROR("No image is open to process into {}", outputPath);
        if (parentProgress)
            parentProgress->Complete();
        return false;
    }
    // The loading stage is done already.
    progress->AddCurrentProgress(1.0);
    return renderAndSave(engine, outputPath, options, std::move(parameters), parentProgress, *progress,
                         applicationTypeName, useTemporaryFile);
}

bool ImageContainer::renderAndSave(const std::shared_ptr<IGeneralProcessingEngine>& engine,
                                   const std::string& outputPath, const SaveOptions& options,
                                   Orv::Dictionary parameters, const std::shared_ptr<Orv::Progress>& parentProgress,
                                   Orv::Progress& progress, const std::string& applicationTypeName,
                                   bool useTemporaryFile)
{
    const auto finish = [&parentProgress](bool ok) {
        if (parentProgress)
            parentProgress->Complete();
        return ok;
    };
    Orv::ColorSpace* none = nullptr;
    engine->setOutputColorSpace(none);
    if (m_inputExif) {
        if (Orv::ColorSpace* embedded = m_inputExif->GetICCProfileCopy()) {
            auto* profile = new Orv::ColorSpace(embedded->GetICCProfileData());
            embedded->Release();
            if (profile->IsProfileCreated())
                engine->setOutputColorSpace(profile);
            profile->Release();
        }
    }

    auto rendered = std::make_shared<WaitingProgress>();
    const std::wstring path = vuz::fromUtf8(outputPath);
    const bool nonDestructive = !applicationTypeName.empty();
    if (Orv::GetFileFormatFromPath(outputPath) != Orv::kFileFormatTIFF) {
        // A JPEG is coded from the whole image: the render comes first.
        engine->saveBatchImage(Orv::Dictionary(parameters), rendered);
        rendered->wait();
        progress.AddCurrentProgress(1.0);
        return finish(saveImage(path, std::move(parameters), options, &progress, nonDestructive, applicationTypeName,
                                useTemporaryFile));
    }

    // A TIFF's strips are written while the render computes the bands below
    // them: the save runs beside the render and waits for each strip's rows.
    // The save takes the rows in order and needs none of them again: the
    // render keeps only a window of them ahead of it, not the whole result.
    const auto rows = std::make_shared<Orv::RowsReady>();
    rows->ExpectReader();
    {
        std::lock_guard lock(m_imagesMutex);
        m_streamedResultRows = rows;
    }
    engine->saveBatchImage(Orv::Dictionary(parameters), rendered);
    // Empty when the render never had a buffer of ours to fill.
    std::future<std::optional<bool>> saved;
    try {
        saved = std::async(std::launch::async, [&]() -> std::optional<bool> {
            // However the save ends, the render waits for it no more.
            struct Leaving {
                Orv::RowsReady& rows;
                ~Leaving() { rows.Leave(); }
            } leaving{*rows};
            if (!rows->WaitFor(0))
                return std::nullopt;
            const bool ok = writeResultFile(path, parameters, options, &progress, nonDestructive,
                                            applicationTypeName, useTemporaryFile);
            // A failed save needs no more pixels.
            if (!ok)
                rendered->Cancel();
            return ok;
        });
    } catch (const std::system_error&) {
        // No thread for it: the save follows the render, which keeps every row.
        rows->Leave();
    }
    rendered->wait();
    // A render that ended without all its rows ends the save too.
    rows->Fail();
    {
        std::lock_guard lock(m_imagesMutex);
        m_streamedResultRows.reset();
    }
    const std::optional<bool> streamed = saved.valid() ? saved.get() : std::nullopt;
    // Without one, whatever result the render left is saved as it is.
    const bool ok = streamed ? *streamed
                             : writeResultFile(path, parameters, options, &progress, nonDestructive,
                                               applicationTypeName, useTemporaryFile);
    progress.AddCurrentProgress(1.0);
    if (ok)
        releaseSavedResult();
    return finish(ok);
}

} // namespace vel::plugin::logic
