#pragma once

#include <QSize>
#include <QSizeF>
#include <optional>

namespace Orv::Metadata {
class Metadata;
}

namespace ui::out_sharp {

// The resolution the image records, in whole pixels per inch (truncated); 72
// when it records none, or one that is not positive (with a warning).
int resolutionFromMetadata(const Orv::Metadata::Metadata& metadata);

// The print size in millimetres of the given pixels (else the image's own)
// at the given resolution (else the image's own). A resolution that is not
// positive counts as 72 pixels per inch, so the size stays finite.
QSizeF printSizeFromMetadata(const Orv::Metadata::Metadata& metadata, std::optional<QSize> pixels = std::nullopt,
                             std::optional<int> resolution = std::nullopt);

// The largest print the output sharpening offers, in millimetres per side.
inline constexpr double kLongestPrintSide = 4572.0;

// The size scaled down, keeping its ratio, so that its longer side is at most
// kLongestPrintSide; a size within that is returned as it is.
QSizeF limitedPrintSize(QSizeF millimetres);

// A resolution of 0 or less is taken as this, with a warning.
inline constexpr int kDefaultResolution = 72;
int usableResolution(int ppi, const char* source);

} // namespace ui::out_sharp
