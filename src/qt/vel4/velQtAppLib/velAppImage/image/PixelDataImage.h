#pragma once

#include <QImage>
#include <QRect>
#include <memory>

namespace Orv {
class PixelData;
}

namespace ui::image {

// The engine's 8-bit RGB pixel buffer as it stands, without a copy: the image
// keeps a share of the pixel data until it is destroyed. Null for missing or
// invalid pixel data. Reentrant.
QImage wrapPixelData(const std::shared_ptr<const Orv::PixelData>& pixelData);

// A smoothly scaled copy of the engine's buffer that owns its pixels, so it
// stays as it is when the engine renders into the buffer again. Null (with a
// warning for missing data) when there is nothing to convert. Reentrant.
QImage toQImage(const std::shared_ptr<const Orv::PixelData>& pixelData, float scale);

// The rectangle of the image drawn smoothly into a new image of its size
// times the factors (rounded half away from zero), in the image's format.
// Null when a side rounds to 0. Reentrant.
QImage scaledCopy(const QImage& source, const QRect& rect, float horizontal, float vertical);

} // namespace ui::image
