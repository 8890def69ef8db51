#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What a binary of ours carries where the other platform keeps a version
// block, icons and a manifest: sections of its own in the ELF file, read
// back from the file without loading it.
namespace os {

// The bytes of the file's section of that name; absent when the file is no
// 64-bit ELF file, has no such section, or the section is larger than maxBytes.
std::optional<std::vector<char>> readElfSection(const std::filesystem::path& file, const char* name,
                                                std::size_t maxBytes);

// The texts of the version block ("CompanyName", "FileDescription", ...)
// that VZ_EMBED_VERSION_TEXTS placed; empty when there are none.
std::map<std::string, std::string> readVersionTexts(const std::filesystem::path& file);

// An icon group: square images of several sizes, each a PNG file.
struct IconImage {
    std::uint16_t size = 0; // width and height in pixels
    std::vector<std::uint8_t> png;
};
struct IconGroup {
    std::string name;
    std::vector<IconImage> images;
};

// The ".vz_icons" section's layout: "VZIC", a 16-bit count, the name's
// length and the name, then per image its 16-bit size, 32-bit length and
// bytes; integers little-endian.
std::vector<std::uint8_t> encodeIconGroup(const IconGroup& group);
std::optional<IconGroup> decodeIconGroup(const std::vector<char>& bytes);
std::optional<IconGroup> readIconGroup(const std::filesystem::path& file);

// The manifest text that VZ_EMBED_MANIFEST placed.
std::optional<std::string> readManifest(const std::filesystem::path& file);

} // namespace os

#define VZ_EMBEDDED_SECTION(sectionName) extern "C" __attribute__((section(sectionName), used, visibility("hidden")))

// The version block's texts as "Key\0Value\0" pairs, e.g.
// VZ_EMBED_VERSION_TEXTS("CompanyName\0" "Orv\0"). Use once per binary.
#define VZ_EMBED_VERSION_TEXTS(texts) VZ_EMBEDDED_SECTION(".vz_version_texts") const char vz_embedded_version_texts[] = texts
// The manifest, one text. Use once per binary.
#define VZ_EMBED_MANIFEST(text) VZ_EMBEDDED_SECTION(".vz_manifest") const char vz_embedded_manifest[] = text
