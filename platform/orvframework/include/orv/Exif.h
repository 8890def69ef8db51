#pragma once

#include "orv/Value.h"

#include <map>
#include <string>
#include <vector>

namespace Orv {

class ColorSpace;

// The EXIF data of an image and its embedded ICC profile. Keys are exiv2
// key names "Exif.<group>.<tag name>" of the groups Image (the first IFD),
// Photo (the EXIF IFD) and GPSInfo; values keep the stored kind: unsigned
// integers (BYTE, SHORT, LONG), signed integers, doubles (rationals), strings
// (ASCII), byte arrays (UNDEFINED), and value arrays for multi-valued tags.
// A plain copyable value.
class Exif {
public:
    static constexpr const char* kMetaDataOrientationKey = "Exif.Image.Orientation";         // unsigned 1..8
    static constexpr const char* kMetaDataSamplePerPixelKey = "Exif.Image.SamplesPerPixel";  // TIFF files: unsigned
    static constexpr const char* kMetaDataCompressionKey = "Exif.Image.Compression";         // TIFF files: 1 none, 5 LZW, ...
    static constexpr const char* kMetaDataMakerKey = "Exif.Image.Make";                      // string
    static constexpr const char* kMetaDataModelKey = "Exif.Image.Model";                     // string
    static constexpr const char* kMetaDataIsoSpeedRatingKey = "Exif.Photo.ISOSpeedRatings";  // unsigned
    static constexpr const char* kMetaDataExifImageWidthKey = "Exif.Photo.PixelXDimension";  // unsigned
    static constexpr const char* kMetaDataExifImageHeightKey = "Exif.Photo.PixelYDimension"; // unsigned
    static constexpr const char* kMetaDataExposureTimeKey = "Exif.Photo.ExposureTime";       // double, seconds
    static constexpr const char* kMetaDataFNumberKey = "Exif.Photo.FNumber";                 // double
    static constexpr const char* kMetaDataExposureBiasKey = "Exif.Photo.ExposureBiasValue";  // double, EV
    static constexpr const char* kMetaDataDateTimeOriginalKey = "Exif.Photo.DateTimeOriginal"; // "YYYY:MM:DD HH:MM:SS"

    // An invalid value when the key is missing.
    Value GetValue(const std::string& key) const;
    // Sets or replaces; an invalid value removes the key.
    void SetValue(const std::string& key, const Value& value);
    // Every key, ascending.
    std::vector<std::string> GetKeys() const;
    bool Empty() const { return m_values.empty() && m_iccProfile.Empty(); }

    // A new color space made from the embedded profile (one reference for the
    // caller, who releases it), or null when there is none.
    ColorSpace* GetICCProfileCopy() const;
    bool HasICCProfile() const { return !m_iccProfile.Empty(); }
    const ByteArray& GetICCProfileData() const { return m_iccProfile; }
    // An empty array removes the profile.
    void SetICCProfileData(const ByteArray& profile) { m_iccProfile = profile; }

    bool operator==(const Exif&) const = default;

private:
    std::map<std::string, Value> m_values;
    ByteArray m_iccProfile;
};

} // namespace Orv
