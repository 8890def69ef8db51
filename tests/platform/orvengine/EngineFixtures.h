#pragma once

#include <orv/Exif.h>
#include <orv/Image.h>
#include <orv/PixelData.h>
#include <orvengine/Target.h>
#include <orvengine/Testing.h>

#include <samplegen/Bracket.h>
#include <samplegen/Render.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace orvtest {

struct ImageRelease {
    void operator()(Orv::Image* image) const
    {
        if (image)
            image->Release();
    }
};
using ImagePtr = std::unique_ptr<Orv::Image, ImageRelease>;

// An 8-bit frame as a framework image (sRGB, no profile), with its EXIF data.
inline ImagePtr frameImage(const samplegen::RgbImage& frame, const Orv::Exif& exif = {})
{
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, frame.width(), frame.height(), "scene");
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(pixels.Row<std::uint8_t>(y), frame.row<std::uint8_t>(y), std::size_t(frame.width()) * 3);
    return ImagePtr(Orv::CreateImageFromPixelData(pixels, exif));
}

// A sample-generator frame as a framework image.
inline ImagePtr sceneImage(int width, int height, int iso = 400)
{
    samplegen::RenderOptions options;
    options.width = width;
    options.height = height;
    options.noise.iso = iso;
    return frameImage(samplegen::render(options));
}

// Writes a bracketed series as TIFF files (the frames' own depth) with their
// exposure data; the paths in the order of the frames.
inline std::vector<std::string> writeBracket(const std::string& folder, const std::vector<samplegen::BracketFrame>& frames)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const samplegen::BracketFrame& f = frames[i];
        const bool wide = f.image.sampleType() == samplegen::SampleType::UInt16;
        Orv::PixelData pixels(wide ? Orv::kSampleTypeUInt16 : Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB,
                              f.image.width(), f.image.height(), "");
        for (int y = 0; y < f.image.height(); ++y)
            std::memcpy(pixels.Row<std::uint8_t>(y), f.image.row<std::uint8_t>(y), f.image.rowBytes());
        Orv::Exif exif;
        exif.SetValue(Orv::Exif::kMetaDataExposureTimeKey, Orv::Value(f.exif.exposureTime));
        exif.SetValue(Orv::Exif::kMetaDataFNumberKey, Orv::Value(f.exif.fNumber));
        exif.SetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey, Orv::Value(std::uint32_t(f.exif.isoSpeed)));
        ImagePtr image(Orv::CreateImageFromPixelData(pixels, exif));
        const std::string path = folder + "/bracket" + std::to_string(i) + ".tif";
        Orv::ImageStatus status;
        EXPECT_TRUE(image->SaveAsTIFF(path, nullptr, {}, status, nullptr)) << status.message;
        paths.push_back(path);
    }
    return paths;
}

inline Orv::Dictionary params(std::initializer_list<std::pair<const char*, Orv::Value>> entries)
{
    Orv::Dictionary d;
    for (const auto& [k, v] : entries)
        d.SetValueForKey(k, v);
    return d;
}

// A normalised point [x, y].
inline Orv::Value pointValue(double x, double y)
{
    Orv::ValueArray a;
    a.Append(Orv::Value(x));
    a.Append(Orv::Value(y));
    return Orv::Value(a);
}

// An adjustment of the current layout: a background item, then the shapes,
// and its corrections (none when empty).
inline Orv::Dictionary localAdjustment(const std::vector<Orv::Dictionary>& shapes,
                                       const Orv::Dictionary& corrections = {})
{
    Orv::ValueArray geometry;
    geometry.Append(Orv::Value(params({{"Type", Orv::Value("Background")}})));
    for (const Orv::Dictionary& shape : shapes)
        geometry.Append(Orv::Value(shape));
    Orv::Dictionary la;
    la.SetValueForKey("Geometry", Orv::Value(geometry));
    if (!corrections.Empty())
        la.SetValueForKey("Corrections", Orv::Value(corrections));
    return la;
}

// An image of one 8-bit sRGB color.
inline ImagePtr flatImage(int width, int height, std::array<std::uint8_t, 3> rgb)
{
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, width, height, "flat");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(pixels.Row<std::uint8_t>(y) + 3 * x, rgb.data(), 3);
    return ImagePtr(Orv::CreateImageFromPixelData(pixels));
}

// The 8-bit RGB samples of a final render of the whole image.
inline std::vector<std::uint8_t> renderFinal(const Orv::Image& image, const Orv::IReadableDictionary& parameters)
{
    Orv::Agent agent(image);
    Orv::Target* target = agent.AddTarget("Final", Orv::kCorrectionModeFinal, parameters);
    EXPECT_NE(target, nullptr);
    if (!target)
        return {};
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, image.Size(), "");
    EXPECT_TRUE(target->ComputeOutputImage(pixels, nullptr));
    const std::uint8_t* first = pixels.Row<std::uint8_t>(0);
    return {first, first + std::size_t(pixels.RowBytes()) * std::size_t(pixels.Height())};
}

// Every test starts and ends with the engine's test surface at rest.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Orv::testing::engine::Reset(); }
    void TearDown() override { Orv::testing::engine::Reset(); }
};

} // namespace orvtest
