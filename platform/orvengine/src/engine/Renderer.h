#pragma once

#include "engine/Parameters.h"
#include "render/Analysis.h"
#include "render/SourceImage.h"

#include "orvengine/Target.h"

#include <orv/PixelData.h>
#include <orv/Progress.h>

#include <optional>
#include <string>

namespace Orv::engine {

// What a render measured besides its pixels.
struct RenderFacts {
    std::optional<render::Histogram> histogram;
    struct Noise {
        double luminance = 0.0; // sigma, in 8-bit levels of the output
        double chrominance = 0.0;
        Rect area;              // output pixels of the level
        unsigned level = 0;
    };
    std::optional<Noise> noise;
};

// Renders `area` (output pixels of the level) of the source into the buffer
// with the settings: honours the test delay and injected failures, reports
// progress (adding up to 1 for a complete render) and stops at a
// cancellation. Writes only where buffer and area overlap.
EngineStatus renderInto(const render::SourceImage& source, const TargetSettings& settings, unsigned level,
                        const render::PixelRect& area, PixelData& pixels, Progress* progress,
                        const std::string& what, RenderFacts* facts);

// The output size at a level with the settings' rotation.
Orv::Size outputSize(const render::SourceImage& source, int rotation, unsigned level);

// Source pixels of a framework image; false when it has none the engine reads.
bool sourcePixels(const Image& image, render::SourcePixels& out);
std::shared_ptr<const render::Profile> imageProfile(const Image& image);

// The reference-counted converter for a rotation of an input size.
ICoordConverter* makeRotationConverter(Orv::Size input, int rotation);

EngineStatus makeStatus(EngineStatusCode code, const std::string& message);

} // namespace Orv::engine
