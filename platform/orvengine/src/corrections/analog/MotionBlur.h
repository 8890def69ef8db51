#pragma once

#include "corrections/CorrectionGroup.h"
#include "corrections/analog/Zones.h"

#include <array>

namespace Orv::render::analog {

// "MultiDirectionalBlur": the image smeared along a direction, as by a
// moving camera. A main blur point and up to seven more, each with its
// centre, its direction (degrees, counter-clockwise on the screen) and its
// strength (0..1 of the longest smear, 4 % of the diagonal); with several
// points every pixel takes their smears weighted by how near it is to each.
// An ellipse about the main point stays sharp (the decoration's protected
// centre).
struct MotionBlurParams {
    struct Point {
        float centerX = 0.5f, centerY = 0.5f; // normalised input coordinates
        float angle = 45.0f;
        float length = 0.0f;
    };
    std::array<Point, 8> points{};
    int count = 0; // points in use, the main one first
    EllipseParams protect{0.0f, 0.0f, 1.5f, 0.0f};
    // The smears' lengths in pixels of the level being rendered.
    std::array<float, 8> levelLength{};
    bool active() const
    {
        for (int i = 0; i < count; ++i)
            if (levelLength[std::size_t(i)] >= 1.0f)
                return true;
        return false;
    }
    int reach() const;
};

// The longest smear, a fraction of the full diagonal.
inline constexpr float kMaxMotionLength = 0.04f;

// On linear light.
void applyMotionBlur(FloatImage& band, const BandGeometry& geometry, const MotionBlurParams& params);

const CorrectionGroup& motionBlurGroup();

} // namespace Orv::render::analog
