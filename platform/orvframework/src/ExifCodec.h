#pragma once

#include "ImageAccess.h"
#include "orv/Exif.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// EXIF in exiv2's TIFF-structured form (the payload of a JPEG's APP1
// "Exif" segment) and the tag names and numbers that name EXIF keys.
namespace Orv::detail {

// The groups an Exif holds.
inline constexpr const char* kExifGroupImage = "Image";
inline constexpr const char* kExifGroupPhoto = "Photo";
inline constexpr const char* kExifGroupGps = "GPSInfo";

// Tags of the first IFD that describe the file's structure (and pointers to
// other IFDs); they are never taken from or written as EXIF data.
bool IsStructuralTag(std::uint16_t tag);
// Resolution tags: written from the image's resolution, not as plain EXIF.
bool IsResolutionTag(std::uint16_t tag);

// "Exif.<group>.<name>" for a tag number; the name is exiv2's, else the
// number in hexadecimal ("0x1234").
std::string ExifKeyName(const char* group, std::uint16_t tag);
// Group and tag number of a key; false for keys of other groups.
bool ParseExifKey(const std::string& key, std::string& group, std::uint16_t& tag);
// Every tag number exiv2 knows in a group.
const std::vector<std::uint16_t>& KnownExifTags(const char* group);

// Decodes the EXIF payload into exif (the keys of the three groups); false
// when it cannot be parsed (logged).
bool DecodeExifBlob(const std::uint8_t* data, std::size_t size, Exif& exif);
// Encodes the EXIF of an image of this size and resolution. Orientation is
// written only when it is 1..8; the pixel dimensions follow the size.
bool EncodeExifBlob(const Exif& exif, const Size& size, const std::optional<Resolution>& resolution,
                    std::vector<std::uint8_t>& blob);

// A rational close to the value, for writing doubles as EXIF rationals.
std::pair<std::int64_t, std::int64_t> ToRational(double value, bool isSigned);

} // namespace Orv::detail
