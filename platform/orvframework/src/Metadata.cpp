/*
 * Holds an image's metadata items by tag and derives changed copies, leaving the original as it
 * is. A change that contradicts the pixels or has the wrong value kind is logged and skipped,
 * while the rest of the update still goes through.
 */
#include "orv/Metadata.h"

#include "FrameworkLog.h"
#include "orv/Exif.h"

namespace Orv::Metadata {

namespace {

// Tags without a case of their own must hold text, so a new numeric tag needs a case here or its
// values are refused.
bool KindFits(TagId tag, const TagValue& value)
{
    switch (tag) {
    case kTagImageWidth:
    case kTagImageHeight: return std::holds_alternative<std::int32_t>(value);
    case kTagResolution: return std::holds_alternative<double>(value);
    default: return std::holds_alternative<std::string>(value);
    }
}

bool FollowsPixels(TagId tag)
{
    return tag == kTagImageWidth || tag == kTagImageHeight;
}

} // namespace

// Starts with a default Exif object, so m_exif is not null.
Metadata::Metadata() : m_exif(std::make_shared<const Exif>()) {}

Metadata::Metadata(std::shared_ptr<const Exif> exif, std::map<TagId, TagValue> items, bool grayscale,
                   std::string xmpPacket)
    : m_exif(std::move(exif)), m_items(std::move(items)), m_grayscale(grayscale), m_xmpPacket(std::move(xmpPacket))
{
}

std::optional<TagValue> Metadata::GetTagItem(TagId tag) const
{
    const auto found = m_items.find(tag);
    if (found == m_items.end())
        return std::nullopt;
    return found->second;
}

std::shared_ptr<Metadata> Metadata::CreateUpdatedMetadata(const std::set<DataToStrip>& strip,
                                                          const std::set<TagId>& remove,
                                                          const std::map<TagId, TagValue>& set) const
{
    auto updated = std::make_shared<Metadata>(*this);
    // Strip choices add to those the source already carries; nothing here takes one back.
    updated->m_strip.insert(strip.begin(), strip.end());
    for (const TagId tag : remove) {
        if (FollowsPixels(tag))
            ORV_LOG(detail::kLogWarning, "Metadata item %d follows the pixels and is not removed", tag);
        else
            updated->m_items.erase(tag);
    }
    // Setting comes after removing, so a tag in both ends with the new value, or stays removed
    // when that value is of the wrong kind.
    for (const auto& [tag, value] : set) {
        if (FollowsPixels(tag)) {
            ORV_LOG(detail::kLogWarning, "Metadata item %d follows the pixels and is not set", tag);
        } else if (!KindFits(tag, value)) {
            ORV_LOG(detail::kLogWarning, "Metadata item %d: value of the wrong kind ignored", tag);
        } else {
            updated->m_items.insert_or_assign(tag, value);
        }
    }
    return updated;
}

} // namespace Orv::Metadata
