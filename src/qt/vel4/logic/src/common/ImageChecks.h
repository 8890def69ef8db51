#pragma once

#include "orv/ColorSpace.h"
#include "orv/Exif.h"
#include "orv/Geometry.h"
#include "orv/Image.h"

#include <ostream>
#include <string>

// Whether an image file or a loaded image can be edited, and a usable
// profile from the system color directory.
namespace vel::plugin::common {

// Supported, JPEG or TIFF (not a grayscale TIFF), at least 72 pixels on both
// sides, and a color profile that can be read (and exported, when asked).
// A file that does not exist is logged as missing.
bool checkImageFile(const std::string& path, bool requireExportable, bool acceptLoadingType4);
// False only when nothing is at the path (or a link there names nothing):
// a file that cannot be read for another reason is there.
bool imageFileExists(const std::string& path);
// The size and color-profile checks of checkImageFile on an image in memory.
bool checkImage(const Orv::Image& image, bool requireExportable);
bool isImageSizeValid(const Orv::Size& size);
bool isColorSpaceValid(const Orv::ColorSpace& colorSpace, bool requireExportable);
// Created, readable and exportable.
bool isColorProfileFileValid(const std::wstring& path);
// The EXIF's profile, else a new default (sRGB) color space; one reference
// for the caller.
Orv::ColorSpace* colorSpaceFromExif(const Orv::Exif& exif);

// Where this system keeps color profiles: $XDG_DATA_HOME/icc when it
// exists, else the first "color/icc" folder of $XDG_DATA_DIRS that exists.
std::wstring systemColorDirectory();
// The first usable profile in the system color directory; empty when none.
std::wstring getValidSystemColorProfile();

// The value range of a parameter, with a neutral middle. Values map
// linearly on each side of the middle, so the neutral values of two ranges
// meet even when the ranges are not symmetric.
struct Interval {
    double min = 0;
    double max = 0;
    double middle = 0;

    Interval(double low, double high) : min(low), max(high), middle((low + high) * 0.5) {}
    Interval(double low, double high, double neutral) : min(low), max(high), middle(neutral) {}

    // Not clamped: values outside are extrapolated along the nearer side.
    // Without a side (neutral at an end) the neutral value maps to the
    // target's neutral value and values beyond it to the target's end.
    double mapTo(const Interval& target, double value) const;
    // Within 1e-6 in every field.
    bool operator==(const Interval& other) const;
};

std::ostream& operator<<(std::ostream& stream, const Interval& interval);

} // namespace vel::plugin::common
