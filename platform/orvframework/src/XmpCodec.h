#pragma once

#include "orv/Metadata.h"

#include <map>
#include <string>

// The framework's own metadata items (16, 60, 62) and the role of a page
// travel as properties of an XMP namespace of its own (see the README).
namespace Orv::detail {

// Marks the second page of a non-destructive TIFF.
inline constexpr const char* kPageRoleUnprocessedSource = "UnprocessedSource";

struct XmpItems {
    std::map<Metadata::TagId, std::string> texts;
    std::string pageRole;
};

// The framework's items of an XMP packet; false (logged) when the packet
// cannot be parsed. An empty packet has none.
bool ReadXmpItems(const std::string& packet, XmpItems& items);

// A packet with the foreign properties of foreignPacket (unless they are
// stripped), the text items 16, 60 and 62 of items, and the page role if
// any; empty when there is nothing to write. False (logged) when the
// packet cannot be made.
bool BuildXmpPacket(const std::string& foreignPacket, bool keepForeign,
                    const std::map<Metadata::TagId, Metadata::TagValue>& items, const std::string& pageRole,
                    std::string& packet);

// Base64 (RFC 4648, with padding) for texts that XML cannot carry.
std::string EncodeBase64(const std::string& bytes);
bool DecodeBase64(const std::string& text, std::string& bytes);

} // namespace Orv::detail
