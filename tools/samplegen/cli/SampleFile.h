#pragma once

#include "Arguments.h"
#include "samplegen/Render.h"
#include "samplegen/RgbImage.h"

#include <filesystem>
#include <memory>

namespace Orv {
class Exif;
}

namespace vzsamples {

// The EXIF block a frame carries, in the image framework's keys.
Orv::Exif toOrvExif(const samplegen::ExifData& exif);

// Writes an 8-bit or 16-bit frame through the image framework as JPEG or
// TIFF (LZW-compressed or not) with its EXIF and, when ppi is positive,
// that resolution; throws std::runtime_error with the framework's message
// when that fails.
void writeSampleFile(const samplegen::RgbImage& image, const samplegen::ExifData& exif, FileKind kind,
                     const std::filesystem::path& path, bool compressTiff, int ppi = 0);

// An RGB photograph (8 or 16 bits per sample) read through the image
// framework; throws std::runtime_error when it cannot be read or is not RGB.
std::shared_ptr<const samplegen::RgbImage> readPhotograph(const std::filesystem::path& path);

} // namespace vzsamples
