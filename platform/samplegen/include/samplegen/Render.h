#pragma once

#include "samplegen/CameraNoise.h"
#include "samplegen/NoiseModel.h"
#include "samplegen/RgbImage.h"
#include "samplegen/Scene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace samplegen {

// The simulated camera's fixed settings; a frame's exposure time is
// baseExposureTime * 2^ev, the aperture and ISO stay the same.
struct CameraSettings {
    std::string make = "Samplegen";
    std::string model = "Synthetic Camera SG-1";
    double baseExposureTime = 1.0 / 100.0; // seconds at 0 EV
    double fNumber = 8.0;
    std::string dateTimeOriginal = "2024:06:15 14:30:00";
};

// A round object in front of the scene, as a passer-by would be: centre and
// radius in scene pixels, its own radiance, an edge anti-aliased over one
// pixel. A radius of 0 leaves it out.
struct SceneObject {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    std::array<float, 3> radiance{0.40f, 0.07f, 0.05f};

    // The share of the point (px, py) that the object covers, 0..1.
    float cover(float px, float py) const;
    bool operator==(const SceneObject&) const = default;
};

struct RenderOptions {
    int width = 1200;
    int height = 800;
    SceneKind scene = SceneKind::Landscape;
    // With SceneKind::Photograph: the photograph the frame records (Scene's
    // photograph constructor), at least the frame's size.
    std::shared_ptr<const RgbImage> photograph;
    std::uint64_t seed = 1;      // drives the noise only
    SampleType sampleType = SampleType::UInt8;
    double ev = 0.0;             // exposure relative to the scene's base exposure
    NoiseModel noise;
    // A Bayer sensor and its demosaicking (none by default: every pixel
    // records its three channels, with the noise model's luminance and
    // chroma shares).
    CameraPipeline sensor;
    // Lens falloff: signal * 1 / (1 + v r^2)^2 with r the distance from the
    // frame centre over half the diagonal; 0 turns it off.
    float vignetting = 0.0f;
    // Pixel (x, y) of the frame shows scene pixel (x + shiftX, y + shiftY).
    int shiftX = 0;
    int shiftY = 0;
    // A hand-held camera also turns and zooms a little: frame position p
    // (continuous; pixel (x, y) covers x..x+1) shows scene position
    //     c + scale * [cos a  -sin a; sin a  cos a] * (p - c) + (shiftX, shiftY)
    // with c the frame centre and a = rotation in degrees. Like every frame
    // it samples the scene at its pixel centres (the scene's edges carry
    // their own anti-aliasing), so turning costs no sharpness.
    double rotation = 0.0;
    double scale = 1.0;
    SceneObject object;
    CameraSettings camera;
    int threads = 0;             // 0: one per core
};

// What the frame's EXIF block should say.
struct ExifData {
    std::string make;
    std::string model;
    double exposureTime = 0.0;   // seconds
    double fNumber = 0.0;
    int isoSpeed = 0;
    double exposureBias = 0.0;   // EV
    std::string dateTimeOriginal; // "YYYY:MM:DD HH:MM:SS"
};

ExifData exifFor(const RenderOptions& options);

// Renders one frame. Throws std::invalid_argument for a size the scene
// cannot have (see sceneLayout) or a negative vignetting or noise parameter.
RgbImage render(const RenderOptions& options);

} // namespace samplegen
