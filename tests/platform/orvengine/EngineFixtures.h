#pragma once

#include <orv/Image.h>
#include <orv/PixelData.h>
#include <orvengine/Testing.h>

#include <samplegen/Render.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace orvtest {

struct ImageRelease {
    void operator()(Orv::Image* image) const
    {
        if (image)
            image->Release();
    }
};
using ImagePtr = std::unique_ptr<Orv::Image, ImageRelease>;

// An 8-bit frame as a framework image (sRGB, no profile).
inline ImagePtr frameImage(const samplegen::RgbImage& frame)
{
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, frame.width(), frame.height(), "scene");
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(pixels.Row<std::uint8_t>(y), frame.row<std::uint8_t>(y), std::size_t(frame.width()) * 3);
    return ImagePtr(Orv::CreateImageFromPixelData(pixels));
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

// Every test starts and ends with the engine's test surface at rest.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Orv::testing::engine::Reset(); }
    void TearDown() override { Orv::testing::engine::Reset(); }
};

} // namespace orvtest
