#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace Orv {

class Exif;

namespace Metadata {

// Metadata items of an image file by number. Items 16, 60 and 62 are the
// framework's own text fields, stored in the file's XMP packet (see the
// README); 0, 1, 66 and 68 describe the pixels.
enum TagId : std::int32_t {
    kTagImageWidth = 0,          // int32, pixels
    kTagImageHeight = 1,         // int32, pixels
    kTagApplicationType = 16,    // text: the application that wrote a non-destructive file
    kTagLegacyParameters = 60,   // text: parameters of older products
    kTagNonDestructiveData = 62, // text: the non-destructive data block
    kTagResolution = 66,         // double, pixels per resolution unit
    kTagResolutionUnit = 68,     // text: "Inches", "Centimeters" or "None"
};

using TagValue = std::variant<std::int32_t, double, std::string>;

// Everything an image file says about its pixels besides the pixels: the
// EXIF data (with the ICC profile), the numbered items above, whether the
// image is grayscale, and the file's XMP packet, whose foreign properties a
// save writes back unchanged. Immutable; shared as std::shared_ptr<const Metadata>.
class Metadata {
public:
    // What a save with this metadata leaves out of the file.
    enum DataToStrip : std::int32_t {
        kStripExif = 0,
        kStripXmp = 1,          // the foreign XMP properties (items 16, 60 and 62 are still written)
        kStripColorProfile = 2, // no ICC profile is embedded
    };

    Metadata();
    Metadata(std::shared_ptr<const Exif> exif, std::map<TagId, TagValue> items, bool grayscale,
             std::string xmpPacket);

    bool IsGrayscale() const { return m_grayscale; }
    std::optional<TagValue> GetTagItem(TagId tag) const;
    const std::map<TagId, TagValue>& GetTagItems() const { return m_items; }
    // Null when there is none.
    std::shared_ptr<const Exif> GetExifRepresentation() const { return m_exif; }
    const std::string& GetXmpPacket() const { return m_xmpPacket; }
    const std::set<DataToStrip>& GetDataToStrip() const { return m_strip; }

    // A copy with the given data marked to strip, the given items removed,
    // then the given items set. Items 0 and 1 follow the pixels and are not
    // changed; a value of the wrong kind for its item is ignored (a line is
    // logged).
    std::shared_ptr<Metadata> CreateUpdatedMetadata(const std::set<DataToStrip>& strip,
                                                    const std::set<TagId>& remove,
                                                    const std::map<TagId, TagValue>& set) const;

private:
    std::shared_ptr<const Exif> m_exif;
    std::map<TagId, TagValue> m_items;
    bool m_grayscale = false;
    std::string m_xmpPacket;
    std::set<DataToStrip> m_strip;
};

} // namespace Metadata
} // namespace Orv
