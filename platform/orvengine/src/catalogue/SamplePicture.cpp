/*
 * Renders a generated scene with a given set of engine parameters and saves the result as a JPEG
 * file. The scene is made once and shared by all calls; each call sets up its own agent and target
 * on it, computes the output into an 8-bit RGB buffer and turns that into an image to save. The
 * first step that fails ends the call with false and a message in the error string.
 */
#include <orvengine/SamplePicture.h>

#include <orv/Image.h>
#include <orv/PixelData.h>
#include <orvengine/Target.h>

#include <samplegen/Render.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace Orv {

namespace {

// Images are given back through Release() and not deleted, so the smart pointer needs its own
// deleter.
struct ImageRelease {
    void operator()(Image* image) const
    {
        if (image)
            image->Release();
    }
};
using ImagePtr = std::unique_ptr<Image, ImageRelease>;

// The generated scene as an image, made once.
const Image& sample()
{
    static const ImagePtr image = [] {
        samplegen::RenderOptions options;
        options.width = kSamplePictureWidth;
        options.height = kSamplePictureHeight;
        options.noise.enabled = false;
        const samplegen::RgbImage frame = samplegen::render(options);
        PixelData pixels(kSampleTypeUInt8, kSampleLayoutRGB, frame.width(), frame.height(), "sample");
        // Copied row by row, as the two buffers may pad their rows differently; a row carries
        // three bytes per pixel.
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(pixels.Row<std::uint8_t>(y), frame.row<std::uint8_t>(y), std::size_t(frame.width()) * 3);
        return ImagePtr(CreateImageFromPixelData(pixels));
    }();
    return *image;
}

} // namespace

bool RenderSamplePicture(const Dictionary& parameters, const std::string& path, std::string& error)
{
    Agent agent(sample());
    Target* target = agent.AddTarget("SamplePicture", kCorrectionModeFinal, parameters);
    if (!target) {
        error = "no target";
        return false;
    }
    PixelData pixels(kSampleTypeUInt8, kSampleLayoutRGB, kSamplePictureWidth, kSamplePictureHeight, "picture");
    if (!target->ComputeOutputImage(pixels, nullptr)) {
        error = target->GetError(0, nullptr).message;
        return false;
    }
    const ImagePtr picture(CreateImageFromPixelData(pixels));
    ImageStatus status;
    Image::JPEGSaveOptions options;
    options.quality = 85;
    // The null test comes first, and the message below depends on it: status is only meaningful
    // once a save was tried.
    if (!picture || !picture->SaveAsJPEG(path, nullptr, options, status, nullptr)) {
        error = picture ? status.message : "no image";
        return false;
    }
    return true;
}

} // namespace Orv
