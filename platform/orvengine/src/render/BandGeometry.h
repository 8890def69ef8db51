#pragma once

#include "render/VectorKernels.h"

namespace Orv::render {

// A full-resolution output position as the input position it shows (both
// in pixels), the input w x h and turned clockwise by `rotation` quarter
// turns.
void outputToInput(int rotation, float w, float h, float ox, float oy, float& ix, float& iy);

// Where a band lies, for corrections that depend on the position: maps a
// pixel of the band to normalised input coordinates (0..1 over the
// unrotated input), in which the geometry parameters are given.
struct BandGeometry {
    int originX = 0;          // band pixel (0, 0) in output pixels of the level
    int originY = 0;
    int level = 0;
    int rotation = 0;         // quarter turns clockwise, input to output
    int inputWidth = 1;       // full resolution
    int inputHeight = 1;

    // Normalised input position of the centre of band pixel (x, y).
    void toInput(int x, int y, float& nx, float& ny) const;
    float levelScale() const { return float(1 << level); }
    float inputDiagonal() const;
    // Where the pixels of row y lie, for the vector kernels.
    simd::RowPlace rowPlace(int y) const;
};

} // namespace Orv::render
