#pragma once

#include <QPainterPath>
#include <utility>
#include <vector>

class QAbstractItemModel;

namespace ui::curve {

using CurvePoints = std::vector<std::pair<float, float>>;

// The channel's points in row order (role "point"); empty without a model.
CurvePoints readCurvePoints(const QAbstractItemModel* model, int channel);

// The curve through the points, sampled at every pixel column of the
// drawing width and placed in item pixels: (x × width + inset, inset + (1 − y) × height).
// Empty for no points or no width.
QPainterPath makeCurvePath(float gamma, const CurvePoints& points, double width, double height, float inset);

// Fills the samples' y with the curve at their x; throws std::runtime_error for fewer than two points.
void computeLACSpline(float gamma, const CurvePoints& points, CurvePoints& samples);

} // namespace ui::curve
