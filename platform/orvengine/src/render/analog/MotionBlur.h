#pragma once

#include "render/Corrections.h"

#include <array>

namespace Orv::render::analog {

// "MultiDirectionalBlur": the image smeared along a direction, as by a
// moving camera. A main blur point and up to seven more, each with its
// centre, its direction (degrees, counter-clockwise on the screen) and its
// strength (0..1 of the longest smear); every pixel takes the smears of the
// points weighted by how near it is to each. An ellipse about the main point
// stays sharp (the decoration's protected centre).
struct MotionBlurParams {
    struct Point {
        float centerX = 0.5f, centerY = 0.5f; // normalised input coordinates
        float angle = 45.0f;
        float length = 0.0f;
    };
    std::array<Point, 8> points{};
    int count = 0; // points in use, the main one first
    float innerRadiusX = 0.0f, innerRadiusY = 0.0f, outerRadiusFactor = 1.5f, alpha = 0.0f;
    bool active() const
    {
        for (int i = 0; i < count; ++i)
            if (points[std::size_t(i)].length > 0.0f)
                return true;
        return false;
    }
    int reach(int inputWidth, int inputHeight, int level) const;
};

// The longest smear, a fraction of the full diagonal.
inline constexpr float kMaxMotionLength = 0.04f;

void applyMotionBlur(FloatImage& band, const BandGeometry& geometry, const MotionBlurParams& params);

} // namespace Orv::render::analog
