/*
 * Builds repeatable test data: pixel buffers from a formula, images made from them and written as
 * JPEG or TIFF, and RGB colour profiles made with Little CMS. The image helpers stack on
 * pattern(), so the same arguments give the same pixels. Both profile builders start from one
 * wide-gamut handle and pass it to save(), which turns it into bytes and closes it. Failed image
 * writes surface as exceptions, so a test stops at its setup.
 */
#include "PluginCoreFixtures.h"

#include <lcms2.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace plugincoretest {

Orv::PixelData pattern(Orv::SampleType type, Orv::SampleLayout layout, int width, int height)
{
    Orv::PixelData pixels(type, layout, width, height, "pattern");
    const int channels = Orv::ChannelCount(layout);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The modulo keeps v within 0 to 1, so the scaled casts below stay in range. For
                // x=1, y=2, c=1 the sum is 7+26+50=83 and v is about 0.325; at x=40, y=0, c=0 the
                // sum 280 wraps to 24.
                const double v = ((x * 7 + y * 13 + c * 50) % 256) / 255.0;
                // Samples are interleaved, so the index counts samples, not pixels: with three
                // channels, x=2 and c=1 give 7.
                const int i = x * channels + c;
                switch (type) {
                case Orv::kSampleTypeUInt8:
                    pixels.Row<std::uint8_t>(y)[i] = static_cast<std::uint8_t>(v * 255);
                    break;
                case Orv::kSampleTypeUInt16:
                case Orv::kSampleTypeUInt16Raw:
                    pixels.Row<std::uint16_t>(y)[i] = static_cast<std::uint16_t>(v * 65535);
                    break;
                case Orv::kSampleTypeFloat32:
                    pixels.Row<float>(y)[i] = static_cast<float>(v);
                    break;
                default:
                    throw std::logic_error("pattern: unsupported sample type");
                }
            }
        }
    }
    return pixels;
}

ImageRef patternImage(int width, int height, const Orv::ColorSpace* profile, Orv::SampleLayout layout)
{
    const Orv::PixelData pixels = pattern(Orv::kSampleTypeUInt8, layout, width, height);
    return ImageRef(profile ? Orv::CreateImageFromPixelData(pixels, profile) : Orv::CreateImageFromPixelData(pixels));
}

std::string writeJpeg(const Orv::Image& image, const std::filesystem::path& file)
{
    Orv::ImageStatus status;
    if (!image.SaveAsJPEG(file.string(), nullptr, {}, status, nullptr))
        throw std::runtime_error("could not write " + file.string() + ": " + status.message);
    return file.string();
}

std::string writeTiff(const Orv::Image& image, const std::filesystem::path& file)
{
    Orv::ImageStatus status;
    if (!image.SaveAsTIFF(file.string(), nullptr, {}, status, nullptr))
        throw std::runtime_error("could not write " + file.string() + ": " + status.message);
    return file.string();
}

namespace {

Orv::ByteArray save(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    // With a null buffer the call only reports the size needed; the second call fills the buffer.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    // The handle is used up here, so callers must not touch or close the profile after save().
    cmsCloseProfile(profile);
    // The header's creation date (bytes 24-35) is the time of saving; cleared so
    // that one profile saves to the same bytes whenever a test asks for it.
    if (bytes.size() >= 36)
        std::fill(bytes.begin() + 24, bytes.begin() + 36, std::uint8_t(0));
    return Orv::ByteArray(std::move(bytes));
}

cmsHPROFILE wideGamut()
{
    cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
    // The three entries in curves are one pointer, so it is freed once; the profile keeps its own
    // copies of the curve.
    cmsFreeToneCurve(gamma);
    return profile;
}

} // namespace

Orv::ByteArray inputClassRgbProfile()
{
    cmsHPROFILE profile = wideGamut();
    // Only the device class differs from wideGamutProfile(); primaries and curves are the same. It
    // must be set before save() closes the handle.
    cmsSetDeviceClass(profile, cmsSigInputClass);
    return save(profile);
}

Orv::ByteArray wideGamutProfile()
{
    return save(wideGamut());
}

void writeProfile(const Orv::ByteArray& profile, const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(profile.Bytes()), static_cast<std::streamsize>(profile.Count()));
}

} // namespace plugincoretest
