#pragma once

// Image files and profiles made at test time for the plug-in core tests.

#include "orv/Image.h"
#include "testsupport/OrvRef.h"

#include <filesystem>
#include <memory>
#include <string>

namespace plugincoretest {

using ImageRef = testsupport::OrvRef<Orv::Image>;
using ColorSpaceRef = testsupport::OrvRef<Orv::ColorSpace>;

// A deterministic ramp of the given type and layout.
Orv::PixelData pattern(Orv::SampleType type, Orv::SampleLayout layout, int width, int height);
// The pattern as an image, with the given profile when not null.
ImageRef patternImage(int width, int height, const Orv::ColorSpace* profile = nullptr,
                      Orv::SampleLayout layout = Orv::kSampleLayoutRGB);

// Writes the image as JPEG or TIFF; returns the path in UTF-8.
std::string writeJpeg(const Orv::Image& image, const std::filesystem::path& file);
std::string writeTiff(const Orv::Image& image, const std::filesystem::path& file);

// An RGB camera (input-class) profile: readable, not exportable.
Orv::ByteArray inputClassRgbProfile();
// An RGB display profile with other primaries than sRGB: readable and exportable.
Orv::ByteArray wideGamutProfile();
void writeProfile(const Orv::ByteArray& profile, const std::filesystem::path& file);

} // namespace plugincoretest
