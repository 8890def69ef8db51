#pragma once

#include "orv/Image.h"

#include <optional>

namespace Orv {

// Pixel density of an image: value pixels per unit (TIFF's units: 1 none,
// 2 inch, 3 centimetre).
struct Resolution {
    double value = 72.0;
    int unit = 2;
};

// Builds images; the only way to make one.
struct ImageAccess {
    // pixels may be invalid (an information image); then size, type and
    // layout describe the file. colorSpace (null: untagged) is retained.
    static Image* Create(PixelData pixels, const Size& size, SampleType type, SampleLayout layout,
                         std::shared_ptr<const Exif> exif, std::shared_ptr<const Metadata::Metadata> metadata,
                         const ColorSpace* colorSpace);
    static const ColorSpace* EmbeddedColorSpace(const Image& image) { return image.m_colorSpace; }
    // The image's pixels are a view of this buffer, which it keeps alive.
    static void KeepPixels(Image& image, std::shared_ptr<const PixelData> buffer)
    {
        image.m_pixelOwner = std::move(buffer);
    }
    // The image stores no pixels: it reads them through these rows.
    static void ReadPixelsThrough(Image& image, std::shared_ptr<const PixelRows> rows)
    {
        image.m_rows = std::move(rows);
    }
};

// The metadata items that describe pixels of this size and density.
void SetPixelItems(std::map<Metadata::TagId, Metadata::TagValue>& items, const Size& size,
                   const std::optional<Resolution>& resolution);
// The resolution items 66 and 68, if present.
std::optional<Resolution> ResolutionFromItems(const std::map<Metadata::TagId, Metadata::TagValue>& items);
// The density stated by EXIF keys (Exif.Image.XResolution and ResolutionUnit).
std::optional<Resolution> ResolutionFromExif(const Exif& exif);

} // namespace Orv
