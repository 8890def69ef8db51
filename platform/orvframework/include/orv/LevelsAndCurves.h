#pragma once

#include "orv/Geometry.h"

#include <vector>

namespace Orv {

// Levels and curves of one channel. Normalised curve space runs from 0
// (left, bottom) to 1 (right, top). The low and high points are kept in that
// space; the points between them in curve coordinates, which are relative to
// the two end points and the channel's midtone value (gamma, 0 neutral,
// positive brightens), so that a middle point stays on the curve when the
// end points or the midtone move.
using LACPoint = VecBase2D_T<float>;

// A normalised position in curve coordinates; the inverse of LACCoordinatesToNormCoordinates.
LACPoint NormCoordinatesToLACCoordinates(float gamma, LACPoint point, LACPoint low, LACPoint high);
// Where a middle point in curve coordinates lies on the drawn curve.
LACPoint LACCoordinatesToNormCoordinates(float gamma, LACPoint point, LACPoint low, LACPoint high);

// Fills the y of every sample with the curve at the sample's x (both
// normalised): flat at the low point's y left of it and at the high point's
// y right of it, and between them a curve without overshoot through the
// middle points, bent by the midtone value; clipped to 0..1.
void ComputeLAC(float gamma, LACPoint low, LACPoint high, const std::vector<LACPoint>& middle,
                std::vector<LACPoint>& samples);

} // namespace Orv
