#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// The bytes of an uncompressed RGB TIFF of that size and depth (8 or 16
// bits a sample) that holds one byte of its pixels: enough for what reads
// the size of an image from its header, at no cost on disk. Decoding it
// fails.
inline std::string tiffHeaderOnly(std::uint32_t width, std::uint32_t height, std::uint16_t bitsPerSample = 8)
{
    std::string bytes("II*\0", 4);
    const auto u16 = [&](std::uint32_t v) {
        bytes.push_back(char(v & 0xff));
        bytes.push_back(char(v >> 8 & 0xff));
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    constexpr std::uint32_t kEntries = 10;
    const std::uint32_t bitsAt = 8 + 2 + kEntries * 12 + 4;
    const std::uint32_t pixelsAt = bitsAt + 6;
    const auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    constexpr std::uint16_t kShort = 3, kLong = 4;
    u32(8);
    u16(kEntries);
    entry(256, kLong, 1, width);                                                      // ImageWidth
    entry(257, kLong, 1, height);                                                     // ImageLength
    entry(258, kShort, 3, bitsAt);                                                    // BitsPerSample
    entry(259, kShort, 1, 1);                                                         // Compression: none
    entry(262, kShort, 1, 2);                                                         // Photometric: RGB
    entry(273, kLong, 1, pixelsAt);                                                   // StripOffsets
    entry(277, kShort, 1, 3);                                                         // SamplesPerPixel
    entry(278, kLong, 1, height);                                                     // RowsPerStrip
    entry(279, kLong, 1, std::uint32_t(std::uint64_t(width) * height * 3 * bitsPerSample / 8)); // StripByteCounts
    entry(284, kShort, 1, 1);                                                         // PlanarConfiguration
    u32(0);
    for (int sample = 0; sample < 3; ++sample)
        u16(bitsPerSample);
    bytes.push_back('\0');
    return bytes;
}

} // namespace testsupport
