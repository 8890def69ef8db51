#pragma once

#include "common/OrvImagePtr.h"

#include "orv/PixelData.h"

#include <cstdint>
#include <string>
#include <vector>

// The raw data file in which host and application exchange pixels: no
// header, one plane of three interleaved samples per pixel (8, 16 or 32
// bits), rows without padding, and optionally an ICC profile file beside it.
namespace vel::plugin::common {

// The whole file into bytes; false (and a log line) when it cannot be read.
bool readRawDataFile(const std::wstring& path, std::vector<std::uint8_t>& bytes);
// The host's image with a copy of its pixels; empty on failure. A file whose
// length is not exactly width x height x bits x 3 / 8 bytes is refused.
vel::plugin::logic::OrvImagePtr readRawImage(const std::wstring& rawPath, std::int32_t width, std::int32_t height,
                                             std::int32_t bitsPerSample, const std::wstring& iccPath);
// 1 for 8 bits, 4 for 16, 7 for 32, else 0.
Orv::SampleType sampleTypeFromBits(std::int32_t bitsPerSample);
std::uint64_t rawDataSize(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerSample);
// Refers to the pixels without owning them.
Orv::PixelData wrapRawPixelData(void* address, std::int32_t width, std::int32_t height, std::int32_t bitsPerSample);

// A text setting of the older output-sharpening product (current user);
// empty when it is missing or not a text.
std::string readLegacyOutputRazodivazSetting(const std::string& name);

} // namespace vel::plugin::common
