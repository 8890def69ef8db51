/*
 * Holds the outcome of a merge, as stored pixels or as rows read on demand, with its EXIF and one
 * counted reference to the source image. setOutputImageData fills it; createResultImage copies an
 * upright image from it, while takeResultImage hands the pixels or rows themselves over and
 * empties the container. loadPixelDataImage then makes such an image the input of the toning side.
 * Where rows and a pixel buffer could both answer, the rows are preferred, so code that stores the
 * rows must also drop them.
 */
#include "HdrImageContainer.h"

#include "vuz/Log.h"

#include "orv/Exif.h"

#include <utility>

namespace vel::plugin::logic {

HdrImageContainer::HdrImageContainer(const std::string& productName, const std::string& version,
                                     IContext* context, const std::string& dynamicFilterKey)
    : ImageContainer(productName, version, context, dynamicFilterKey)
{
}

HdrImageContainer::~HdrImageContainer()
{
    replaceSourceImage(nullptr);
    outputImageData.pixelData.reset();
    outputImageData.exif.reset();
}

// Takes over the caller's reference without adding one. Null releases the held image, and does
// nothing when none is held.
void HdrImageContainer::replaceSourceImage(Orv::Image* image)
{
    if (image == sourceImage) {
        // Already held: the reference handed over is one too many.
        if (image)
            image->Release();
        return;
    }
    if (sourceImage)
        sourceImage->Release();
    sourceImage = image;
}

void HdrImageContainer::setOutputImageData(const OutputImageData& data, Orv::Image* source)
{
    outputImageData = data;
    if (source)
        replaceSourceImage(source);
}

bool HdrImageContainer::validOutput(ResultImage& result) const
{
    // Rows have no status to look at, so their presence is enough; reading them comes later.
    if (outputImageData.rows)
        return true;
    const std::shared_ptr<Orv::PixelData>& pixelData = outputImageData.pixelData;
    if (pixelData && pixelData->Status == Orv::kPixelDataStatusOk)
        return true;
    // Set only for a buffer that exists and reports itself too large; with no buffer at all it
    // stays false.
    result.overImageLimit = pixelData && pixelData->Status == Orv::kPixelDataStatusTooLarge;
    VUZ_ERROR("Pixel data is Invalid! Probably too big image to process.");
    return false;
}

// Works on a copy, so the stored EXIF keeps its orientation. It dereferences the EXIF, which
// callers must have found non-null.
Orv::Exif HdrImageContainer::unrotatedExif() const
{
    Orv::Exif exif(*outputImageData.exif);
    // The merged pixels are already upright.
    exif.SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(0));
    return exif;
}

bool HdrImageContainer::storeReadOutput()
{
    const std::shared_ptr<const Orv::PixelRows> rows = outputImageData.rows;
    if (!rows)
        return true;
    const auto buffer = resizePixelData(ImageType::Result, rows->GetSize(), Orv::kSampleTypeFloat32);
    if (!buffer || !buffer->IsValid()) {
        // The failed buffer takes the place of the rows, so that validOutput goes on to read its
        // status instead of accepting the rows.
        outputImageData.pixelData = buffer;
        outputImageData.rows = nullptr;
        return false;
    }
    rows->ReadRows(Orv::Rect::FromSize(rows->GetSize()), buffer->Buffer(), std::size_t(buffer->RowBytes()));
    outputImageData.pixelData = buffer;
    outputImageData.rows = nullptr;
    return true;
}

IImageContainer::ResultImage HdrImageContainer::createResultImage()
{
    ResultImage result;
    result.sourceImage = sourceImage;
    // A copy is for a host that may take the result from the merge buffer,
    // which a merged output read on demand fills first.
    storeReadOutput();
    // The outcome of storeReadOutput needs no check of its own, as a failed buffer is judged here.
    // The source image is already in the result, so the caller gets it even without a picture.
    if (!validOutput(result))
        return result;
    const std::shared_ptr<Orv::PixelData> pixelData = outputImageData.pixelData;
    if (outputImageData.exif) {
        VUZ_INFO("Orv::CreateImageFromPixelData with provided color space and exif with removed rotation");
        result.image = createOrvImagePtr(Orv::CreateImageFromPixelData(*pixelData, unrotatedExif()));
    } else {
        VUZ_INFO("No exif or color space were provided for Orv::CreateImageFromPixelData");
        result.image = createOrvImagePtr(Orv::CreateImageFromPixelData(*pixelData));
    }
    return result;
}

IImageContainer::ResultImage HdrImageContainer::takeResultImage()
{
    ResultImage result;
    result.sourceImage = sourceImage;
    if (!validOutput(result))
        return result;
    const Orv::Exif exif = outputImageData.exif ? unrotatedExif() : Orv::Exif();
    result.image = createOrvImagePtr(
        outputImageData.rows ? Orv::CreateImageReadingRows(outputImageData.rows, exif, nullptr)
                             : Orv::CreateImageSharingPixelData(outputImageData.pixelData, exif, nullptr));
    // Cleared only once the image exists: if building it fails, the merged output stays here.
    if (result.image) {
        // Nothing of the container writes these pixels again: the next merge
        // gets a buffer of its own.
        outputImageData = {};
        releasePixelData(ImageType::Result);
    }
    return result;
}

void HdrImageContainer::loadPixelDataImage(OrvImagePtr image, Orv::Image* source, const std::string& parameters)
{
    // A failed merge gives no image: the document stays as it is.
    if (!image) {
        VUZ_ERROR("No merged image to load");
        if (source)
            source->Release();
        return;
    }
    // Announced while m_inputImage is still the previous document's image.
    emitOnGuiThread([this] { imageAboutToLoad(); });
    // The block read for this image stays; any other is the previous document's.
    if (!takeBlockReadForNextImage())
        resetNonDestructiveData();
    m_inputImage = std::move(image);
    if (source)
        replaceSourceImage(source);
    // Read through m_inputImage, as the parameter has been moved from; the merged image must carry
    // EXIF, which is dereferenced here.
    m_inputExif = std::make_shared<const Orv::Exif>(*m_inputImage->GetExif());
    notifyImageLoaded(m_inputImage.get(), true, parameters, LoadParams{ParamsSource::FromFile, false});
}

Orv::Image* HdrImageContainer::imageForNondestructive()
{
    VUZ_INFO("nondestructive for HDR-toning {} ", sourceImage ? "notNull" : "Null");
    return sourceImage ? sourceImage : ImageContainer::imageForNondestructive();
}

Orv::SampleType HdrImageContainer::getInputSampleType() const
{
    return static_cast<Orv::SampleType>(getOutputSampleType());
}

} // namespace vel::plugin::logic
