/*
 * Checks clicks and drags on the curve editor against the point limits before changing the model.
 * For middle points a normalised position is converted with the channel's gamma and end points
 * into curve coordinates, while end points are stored without conversion. A refused add returns
 * nothing; a refused move of a middle point writes the old values back so that the model still
 * signals.
 */
#include "curve/LACController.h"

#include <velControls/PopupController.h>

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <orv/LevelsAndCurves.h>

namespace ui::curve {

namespace {

Orv::LACPoint toLac(const LACModel::Point& point)
{
    return {point.first, point.second};
}

// Whether a point other than skip has an x within the gap of x.
bool crowded(const std::vector<LACModel::Point>& points, float x, int skip = -1)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (static_cast<int>(i) != skip && std::abs(points[i].first - x) < LACController::kMinPointGap)
            return true;
    }
    return false;
}

} // namespace

// The model is both member and child: as a member it is destroyed first and leaves the child list,
// so the QObject base does not delete it again.
LACController::LACController(QObject* parent) : QObject(parent), m_model(this) {}

std::optional<int> LACController::addCP(int channel, QPointF pos)
{
    if (channel < 0 || channel >= LACModel::kChannels)
        return std::nullopt;
    const std::vector<LACModel::Point>& points = m_model.points(channel);
    if (static_cast<int>(points.size()) >= kMaxPoints) {
        showPointLimitPopup();
        return std::nullopt;
    }
    const auto [low, high] = m_model.endPoints(channel);
    const Orv::LACPoint c = Orv::NormCoordinatesToLACCoordinates(
        m_model.gamma(channel), {static_cast<float>(pos.x()), static_cast<float>(pos.y())}, toLac(low), toLac(high));
    // The range test uses the pointer's position, the gap test the converted x that will be
    // stored.
    if (pos.x() < low.first || pos.x() > high.first || crowded(points, c.x))
        return std::nullopt;
    return m_model.insertPoint(channel, c.x, c.y);
}

void LACController::moveCP(int channel, int index, QPointF pos)
{
    // An index or channel out of range gives kind -1; testing it first keeps the throwing lookups
    // below from being reached.
    const int kind = m_model.pointKind(m_model.index(index, channel));
    if (kind < 0) {
        qWarning() << "Tried to move non existing LAC CP";
        return;
    }
    const auto [low, high] = m_model.endPoints(channel);
    const float x = static_cast<float>(pos.x());
    const float y = static_cast<float>(pos.y());
    if (kind == 0) {
        // With the high point at 0.9, a drag to 0.8 stops at 0.7. A y closer than 0.2 to the high
        // point's is ignored while x still moves.
        const float newX = x > high.first - kMinEndPointGap ? high.first - kMinEndPointGap : std::max(x, 0.0f);
        const float newY = std::abs(high.second - y) >= kMinEndPointGap ? y : low.second;
        m_model.setPoint(channel, index, newX, newY);
        return;
    }
    if (kind == 2) {
        // The mirror case: with the low point at 0.3, a drag to 0.4 lands at 0.5.
        const float newX = x > 1.0f ? 1.0f : std::max(x, low.first + kMinEndPointGap);
        const float newY = std::abs(low.second - y) >= kMinEndPointGap ? y : high.second;
        m_model.setPoint(channel, index, newX, newY);
        return;
    }
    const Orv::LACPoint c = Orv::NormCoordinatesToLACCoordinates(m_model.gamma(channel), {x, y}, toLac(low), toLac(high));
    // Middle points keep between 0.02 and 0.98.
    const float newX = std::clamp(c.x, kMinPointGap, 1.0f - kMinPointGap);
    const std::vector<LACModel::Point>& points = m_model.points(channel);
    if (crowded(points, newX, index) || crowded(points, x, index)) {
        // Unchanged, but the views read the point again.
        const LACModel::Point kept = points[static_cast<std::size_t>(index)];
        m_model.setPoint(channel, index, kept.first, kept.second);
        return;
    }
    m_model.setPoint(channel, index, newX, c.y);
}

void LACController::showPointLimitPopup()
{
    // The number shown leaves out the two end points: 12 - 2 = 10.
    velControls::PopupController::instance().showPopup(new velControls::PopupContent(
        tr("Warning"), tr("You have reached max number of Level & Curves points"),
        tr("Max possible number of Level & Curves points added simultaneously is %1. Please, remove the point(s) you "
           "already have to be able to add another one.")
            .arg(kMaxPoints - 2),
        {tr("OK")}, true));
}

} // namespace ui::curve
