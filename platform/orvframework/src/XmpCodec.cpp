#include "XmpCodec.h"

#include "Exiv2Setup.h"
#include "FrameworkLog.h"

#include <exiv2/exiv2.hpp>

#include <array>

namespace Orv::detail {

namespace {

struct ItemProperty {
    Metadata::TagId tag;
    const char* name;
};

constexpr std::array<ItemProperty, 3> kItemProperties{{
    {Metadata::kTagApplicationType, "ApplicationType"},
    {Metadata::kTagLegacyParameters, "LegacyParameters"},
    {Metadata::kTagNonDestructiveData, "NonDestructiveData"},
}};

constexpr const char* kBase64Suffix = "Base64";
constexpr const char* kPageRoleProperty = "PageRole";

std::string PropertyKey(const std::string& name)
{
    return std::string("Xmp.") + kXmpPrefix + "." + name;
}

// Whether XML can carry the text unchanged: valid UTF-8 made only of XML
// characters.
bool XmlCarries(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        std::uint32_t code = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1Fu;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0Fu;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07u;
            length = 4;
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3Fu);
        }
        const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < minimum[length])
            return false; // overlong
        const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                             (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (!allowed)
            return false;
        i += length;
    }
    return true;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string EncodeBase64(const std::string& bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t group = (static_cast<unsigned char>(bytes[i]) << 16) |
                                    (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    if (i < bytes.size()) {
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

bool DecodeBase64(const std::string& text, std::string& bytes)
{
    if (text.size() % 4 != 0)
        return false;
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            std::uint32_t digit = 0;
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
            } else {
                if (padding > 0)
                    return false;
                const char* found = std::char_traits<char>::find(kAlphabet, 64, c);
                if (!found)
                    return false;
                digit = static_cast<std::uint32_t>(found - kAlphabet);
            }
            group = (group << 6) | digit;
        }
        bytes += static_cast<char>((group >> 16) & 0xFF);
        if (padding < 2)
            bytes += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1)
            bytes += static_cast<char>(group & 0xFF);
    }
    return true;
}

bool ReadXmpItems(const std::string& packet, XmpItems& items)
{
    items = XmpItems();
    if (packet.empty())
        return true;
    const auto exiv2 = LockExiv2();
    try {
        Exiv2::XmpData data;
        if (Exiv2::XmpParser::decode(data, packet) != 0) {
            ORV_LOG(kLogWarning, "Unreadable XMP packet ignored");
            return false;
        }
        for (const ItemProperty& property : kItemProperties) {
            const auto plain = data.findKey(Exiv2::XmpKey(PropertyKey(property.name)));
            const auto encoded = data.findKey(Exiv2::XmpKey(PropertyKey(std::string(property.name) + kBase64Suffix)));
            std::string text;
            if (plain != data.end()) {
                items.texts[property.tag] = plain->toString();
            } else if (encoded != data.end()) {
                if (DecodeBase64(encoded->toString(), text))
                    items.texts[property.tag] = text;
                else
                    ORV_LOG(kLogWarning, "XMP property %s%s is no valid base64; ignored", property.name, kBase64Suffix);
            }
        }
        const auto role = data.findKey(Exiv2::XmpKey(PropertyKey(kPageRoleProperty)));
        if (role != data.end())
            items.pageRole = role->toString();
    } catch (const std::exception& error) {
        ORV_LOG(kLogWarning, "Unreadable XMP packet ignored: %s", error.what());
        items = XmpItems();
        return false;
    }
    return true;
}

bool BuildXmpPacket(const std::string& foreignPacket, bool keepForeign,
                    const std::map<Metadata::TagId, Metadata::TagValue>& items, const std::string& pageRole,
                    std::string& packet)
{
    packet.clear();
    const auto exiv2 = LockExiv2();
    try {
        Exiv2::XmpData data;
        if (keepForeign && !foreignPacket.empty() && Exiv2::XmpParser::decode(data, foreignPacket) != 0) {
            ORV_LOG(kLogWarning, "The image's XMP packet is unreadable; only the framework's items are written");
            data.clear();
        }
        for (auto it = data.begin(); it != data.end();) {
            if (it->groupName() == kXmpPrefix)
                it = data.erase(it);
            else
                ++it;
        }
        for (const ItemProperty& property : kItemProperties) {
            const auto found = items.find(property.tag);
            if (found == items.end() || !std::holds_alternative<std::string>(found->second))
                continue;
            const std::string& text = std::get<std::string>(found->second);
            if (XmlCarries(text))
                data[PropertyKey(property.name)] = text;
            else
                data[PropertyKey(std::string(property.name) + kBase64Suffix)] = EncodeBase64(text);
        }
        if (!pageRole.empty())
            data[PropertyKey(kPageRoleProperty)] = pageRole;
        if (data.empty())
            return true;
        if (Exiv2::XmpParser::encode(packet, data, Exiv2::XmpParser::useCompactFormat) != 0) {
            ORV_LOG(kLogError, "Cannot encode the XMP packet");
            packet.clear();
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        ORV_LOG(kLogError, "Cannot encode the XMP packet: %s", error.what());
        packet.clear();
        return false;
    }
}

} // namespace Orv::detail
