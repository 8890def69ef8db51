/*
 * Turns one channel of a model into a drawable curve. readCurvePoints copies the rows out,
 * makeCurvePath spreads samples across the drawing width, and computeLACSpline has the Orv library
 * work out their heights before they are placed in item pixels. Nothing is kept between calls.
 */
#include "curve/LACPath.h"

#include "curve/LACModel.h"

#include <QAbstractItemModel>
#include <QPointF>
#include <orv/LevelsAndCurves.h>
#include <stdexcept>

namespace ui::curve {

CurvePoints readCurvePoints(const QAbstractItemModel* model, int channel)
{
    CurvePoints points;
    if (!model)
        return points;
    // The channel travels as the column of a parent index, because rowCount looks it up there.
    points.reserve(static_cast<std::size_t>(model->rowCount(model->index(0, channel))));
    for (int row = 0; row < model->rowCount(model->index(0, channel)); ++row) {
        const QPointF point = model->index(row, channel).data(LACModel::PointRole).toPointF();
        points.emplace_back(static_cast<float>(point.x()), static_cast<float>(point.y()));
    }
    return points;
}

void computeLACSpline(float gamma, const CurvePoints& points, CurvePoints& samples)
{
    if (points.size() < 2)
        throw std::runtime_error("Provided input data for lac spline is incorrect");
    std::vector<Orv::LACPoint> middle;
    // The end points go to ComputeLAC as arguments of their own, so with just two points this list
    // stays empty.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        middle.emplace_back(points[i].first, points[i].second);
    std::vector<Orv::LACPoint> curve;
    curve.reserve(samples.size());
    for (const auto& sample : samples)
        curve.emplace_back(sample.first, sample.second);
    Orv::ComputeLAC(gamma, {points.front().first, points.front().second}, {points.back().first, points.back().second},
                    middle, curve);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = {curve[i].x, curve[i].y};
}

QPainterPath makeCurvePath(float gamma, const CurvePoints& points, double width, double height, float inset)
{
    QPainterPath path;
    // An item no wider than one handle has no room for a curve.
    if (points.empty() || !(width > 0))
        return path;
    CurvePoints samples;
    // Both ends are included: a width of 100 gives 101 samples with x from 0 to 1.
    for (int i = 0; i <= width; ++i)
        samples.emplace_back(static_cast<float>(1.0 / width * i), 0.0f);
    computeLACSpline(gamma, points, samples);
    const auto place = [&](const std::pair<float, float>& sample) {
        // Curve y grows upwards and item y downwards, hence 1 - y. With width 200, height 100 and
        // inset 8, the sample (0.5, 0.25) lands at (108, 83).
        return QPointF(sample.first * width + inset, inset + (1.0 - sample.second) * height);
    };
    path.moveTo(place(samples.front()));
    for (std::size_t i = 1; i < samples.size(); ++i)
        path.lineTo(place(samples[i]));
    return path;
}

} // namespace ui::curve
