/*
 * Carries pictures between the generator's RgbImage and the Orv image framework, in both
 * directions. Writing wraps the pixels, builds a framework image with the EXIF attached,
 * optionally adds the resolution and then saves in the chosen format. Reading loads a file,
 * accepts only RGB in 8 or 16 bits and copies the pixels out, so the result doesn't depend on the
 * framework's image. Failures on either path become std::runtime_error.
 */
#include "SampleFile.h"

#include "orv/Exif.h"
#include "orv/Image.h"
#include "orv/Metadata.h"
#include "orv/PixelData.h"

#include <cstring>
#include <stdexcept>

namespace vzsamples {

namespace {

constexpr std::uint32_t kJpegQuality = 95;

Orv::SampleType orvSampleType(samplegen::SampleType type)
{
    switch (type) {
    case samplegen::SampleType::UInt8: return Orv::kSampleTypeUInt8;
    case samplegen::SampleType::UInt16: return Orv::kSampleTypeUInt16;
    case samplegen::SampleType::Float32: return Orv::kSampleTypeFloat32;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new one isn't handled.
    return Orv::kSampleTypeNone;
}

// Prefers the framework's message and falls back on the bare code, so the text is never empty; the
// detail follows in brackets if there is one.
std::string describe(const Orv::ImageStatus& status)
{
    std::string text = status.message.empty() ? "status " + std::to_string(status.code) : status.message;
    if (!status.detail.empty())
        text += " (" + status.detail + ")";
    return text;
}

// Releases the framework reference on scope exit.
struct ImageRef {
    // Null is allowed, so a failed load or creation can be put in here first and tested
    // afterwards. The struct must not be copied, because each copy would release the same
    // reference.
    Orv::Image* image;
    ~ImageRef()
    {
        if (image)
            image->Release();
    }
};

} // namespace

Orv::Exif toOrvExif(const samplegen::ExifData& e)
{
    Orv::Exif exif;
    exif.SetValue(Orv::Exif::kMetaDataMakerKey, Orv::Value(e.make));
    exif.SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value(e.model));
    exif.SetValue(Orv::Exif::kMetaDataExposureTimeKey, Orv::Value(e.exposureTime));
    exif.SetValue(Orv::Exif::kMetaDataFNumberKey, Orv::Value(e.fNumber));
    // The cast settles which type the Value is built with.
    exif.SetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey, Orv::Value(static_cast<std::uint32_t>(e.isoSpeed)));
    exif.SetValue(Orv::Exif::kMetaDataExposureBiasKey, Orv::Value(e.exposureBias));
    exif.SetValue(Orv::Exif::kMetaDataDateTimeOriginalKey, Orv::Value(e.dateTimeOriginal));
    return exif;
}

void writeSampleFile(const samplegen::RgbImage& image, const samplegen::ExifData& exif, FileKind kind,
                     const std::filesystem::path& path, bool compressTiff, int ppi)
{
    // The framework copies the pixels into its image; the wrapper only lends them.
    const Orv::PixelData pixels = Orv::PixelData::CreateNoOwnership(
        1, const_cast<std::byte*>(image.data()), orvSampleType(image.sampleType()), Orv::kSampleLayoutRGB,
        image.width(), image.height(), static_cast<std::int32_t>(image.rowBytes()));
    // Checked before the image is created, so that a refused buffer is reported with its own
    // status.
    if (!pixels.IsValid())
        throw std::runtime_error("cannot hand the pixels to the image framework (status " +
                                 std::to_string(pixels.Status) + ")");
    const ImageRef orvImage{Orv::CreateImageFromPixelData(pixels, toOrvExif(exif))};
    if (!orvImage.image)
        throw std::runtime_error("the image framework refused the pixels");

    // The resolution goes in as the metadata's items, which the writers turn
    // into the JPEG density and the TIFF resolution tags.
    std::shared_ptr<const Orv::Metadata::Metadata> metadata;
    // Without a resolution the metadata pointer stays null and is passed to the save call that
    // way. Otherwise an updated metadata object is made from the image's own, with the value and
    // its unit set together, since the number means nothing without the unit.
    if (ppi > 0)
        metadata = orvImage.image->GetMetadata()->CreateUpdatedMetadata(
            {}, {}, {{Orv::Metadata::kTagResolution, static_cast<double>(ppi)},
                     {Orv::Metadata::kTagResolutionUnit, std::string("Inches")}});
    Orv::ImageStatus status;
    bool saved = false;
    if (kind == FileKind::Jpeg) {
        Orv::Image::JPEGSaveOptions options;
        options.quality = kJpegQuality;
        saved = orvImage.image->SaveAsJPEG(path.string(), metadata, options, status, nullptr);
    } else {
        Orv::Image::TIFFSaveOptions options;
        // Only the uncompressed case sets the option; otherwise the default of TIFFSaveOptions
        // applies.
        if (!compressTiff)
            options.compression = Orv::Image::kTIFFCompressionNone;
        saved = orvImage.image->SaveAsTIFF(path.string(), metadata, options, status, nullptr);
    }
    if (!saved)
        throw std::runtime_error("cannot write " + path.string() + ": " + describe(status));
}

std::shared_ptr<const samplegen::RgbImage> readPhotograph(const std::filesystem::path& path)
{
    Orv::Dictionary options;
    Orv::ImageStatus status;
    // The holder releases the image on each way out of this function, including the exceptions
    // below.
    const ImageRef orvImage{Orv::LoadFullImage(path.string(), options, status, nullptr)};
    if (!orvImage.image)
        throw std::runtime_error("cannot read " + path.string() + ": " + describe(status));
    const Orv::Image& image = *orvImage.image;
    // After the check that follows, a false value can only mean 16 bits, which the choice of
    // sample type further down relies on.
    const bool eight = image.GetSampleType() == Orv::kSampleTypeUInt8;
    if (image.GetSampleLayout() != Orv::kSampleLayoutRGB || (!eight && image.GetSampleType() != Orv::kSampleTypeUInt16))
        throw std::runtime_error(path.string() + " is not an RGB photograph of 8 or 16 bits per sample");
    const Orv::Size size = image.Size();
    const Orv::PixelData pixels = image.CopyPixels(Orv::Rect::FromSize(size));
    if (!pixels.IsValid())
        throw std::runtime_error("cannot read the pixels of " + path.string());
    auto photo = std::make_shared<samplegen::RgbImage>(int(size.width), int(size.height),
                                                       eight ? samplegen::SampleType::UInt8 : samplegen::SampleType::UInt16);
    // Copies row by row because the two buffers may have different row strides. The offsets are
    // widened before they are multiplied, so a large picture doesn't overflow int.
    for (int y = 0; y < photo->height(); ++y)
        std::memcpy(photo->data() + photo->rowBytes() * std::size_t(y),
                    pixels.Buffer() + std::ptrdiff_t(y) * pixels.RowBytes(), photo->rowBytes());
    return photo;
}

} // namespace vzsamples
