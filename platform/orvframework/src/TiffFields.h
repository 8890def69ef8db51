#pragma once

#include "orv/Exif.h"
#include "orv/Value.h"

#include <tiffio.h>

// EXIF tags of TIFF files as values, through libtiff's field descriptions.
namespace Orv::detail {

// The value of a field of the current directory; invalid when it is not set
// or of a kind not kept (64-bit offsets).
Value ReadTiffField(TIFF* tif, const TIFFField* field);
// Sets a field from a value of a fitting kind; false when it does not fit.
bool WriteTiffField(TIFF* tif, const TIFFField* field, const Value& value);

// The descriptive tags of the image directory (Make, Model, Orientation, ...)
// and the EXIF and GPS directories into exif. Leaves a custom directory
// current: read everything else of the page first.
void ReadTiffExif(TIFF* tif, Exif& exif);

// Writes the EXIF and GPS directories of exif (when it has entries for them)
// before the image directory; their offsets go into that directory.
bool WriteTiffExifDirectories(TIFF* tif, const Exif& exif, std::uint32_t width, std::uint32_t height,
                              std::uint64_t& exifOffset, std::uint64_t& gpsOffset);
// Sets the descriptive tags of the image directory from exif.
void WriteTiffDescriptiveTags(TIFF* tif, const Exif& exif);

} // namespace Orv::detail
