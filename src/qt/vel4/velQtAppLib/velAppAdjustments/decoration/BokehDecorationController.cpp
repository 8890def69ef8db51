/*
 * Translates between the filter's radius sliders and distances from the band's axis, in both
 * directions. The radius getters map a slider to a distance for drawing and hit tests, and
 * moveLine maps a pointer position back to a slider, keeping the inner line at least 0.02 inside
 * the outer one. Each radius has a positive and a negative slider, which are written and reset
 * together, while reads use the positive one.
 */
#include "decoration/BokehDecorationController.h"

#include "decoration/DecorationTexts.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"

#include <algorithm>
#include <cmath>

namespace ui::filter::decoration {

namespace {
const QString kLowerPositive = QStringLiteral("lowerRadiusPositive");
const QString kLowerNegative = QStringLiteral("lowerRadiusNegative");
const QString kUpperPositive = QStringLiteral("upperRadiusPositive");
const QString kUpperNegative = QStringLiteral("upperRadiusNegative");
constexpr double kInverseScale = 1.0416666666666667; // 1 / 0.96
// Closer to the centre than this, the pointer has no direction.
constexpr double kCentreTolerance = 1e-9;

} // namespace

BokehDecorationController::BokehDecorationController(DynamicFilterListController* filterListController,
                                                     ui::image::NavigatorUIController* navigatorController,
                                                     ui::history::HistoryCommandController* historyCommandController,
                                                     QObject* parent)
    : EllipseDecorationController(filterListController, navigatorController, historyCommandController, parent,
                                  QStringLiteral("FerrikBokehEllipse"))
{
}

int BokehDecorationController::switcherState() const
{
    return dynamicActiveFilterHelper::getFilterSwitcherValue(*filterList());
}

float BokehDecorationController::lowerRadius() const
{
    // Slider values 0 to 1 give 0.02 to 0.98 here and 0.04 to 1.0 in upperRadius. With equal
    // sliders the two lines are therefore still 0.02 apart.
    return static_cast<float>(sliderValue(kLowerPositive) * 0.96 + 0.02);
}

float BokehDecorationController::upperRadius() const
{
    return static_cast<float>(sliderValue(kUpperPositive) * 0.96 + 0.04);
}

float BokehDecorationController::radius(LineType line) const
{
    return line == LineType::InnerLine ? lowerRadius() : upperRadius();
}

bool BokehDecorationController::moveLine(QPointF relative, LineType line)
{
    const double length = std::hypot(relative.x(), relative.y());
    // At the centre itself, y / x below would be 0 / 0 and the NaN would reach the sliders.
    if (length < kCentreTolerance)
        return false;
    // atan can't tell opposite directions apart, but being half a turn out only flips the sign of
    // s, which dist drops. With x at 0 the quotient is infinite and atan still gives a right
    // angle.
    const double phi = std::atan(relative.y() / relative.x());
    const float theta = rotation() * 0.017453292f;
    // The part of the offset at right angles to the axis: at rotation 0, a pointer at (0.3, 0.4)
    // gives -0.4.
    const double s = length * std::sin(theta - phi);
    if (std::abs(s / radius(line) - 1.0) < 0.01)
        return false;
    const double dist = std::abs(s);
    if (line == LineType::InnerLine) {
        // With the upper slider at 0.5 the outer radius is 0.52, so a pointer at distance 0.7 is
        // held at 0.50 and the lower slider becomes 0.48 / 0.96 = 0.5.
        const double m = upperRadius() - 0.02;
        const double v = dist > m ? m : (dist < 0.02 ? 0.02 : dist);
        const float o = static_cast<float>((v - 0.02) * kInverseScale);
        setSliderValue(kLowerPositive, o);
        setSliderValue(kLowerNegative, o);
        showProtectLineTooltip(o);
        // Read after the sliders are set, so the text holds the new radius. If it has no percent
        // sign, lastIndexOf gives -1 and left keeps the whole text.
        const QString text = formatPercentOfRange(lowerRadius(), 0, 1);
        setHistoryCommandValue(text.left(text.lastIndexOf(QLatin1Char('%'))));
    } else {
        // The mirror of the inner limit: a lower radius of 0.50 stops the outer line at 0.52,
        // which is slider 0.5 again.
        const double m = lowerRadius() + 0.02;
        const double v = dist > 1.0 ? 1.0 : (dist < m ? m : dist);
        const float o = static_cast<float>((v - 0.04) * kInverseScale);
        setSliderValue(kUpperPositive, o);
        setSliderValue(kUpperNegative, o);
        showTransitionLineTooltip(o);
    }
    return true;
}

void BokehDecorationController::showProtectLineTooltip(std::optional<float> value)
{
    // A drag passes the value it has just set; without one, the current slider value is shown.
    sendPreviewTooltip(decorationTooltip("Protect Center", formatPercentOfRange(value.value_or(sliderValue(kLowerPositive)), 0, 1)));
}

void BokehDecorationController::showTransitionLineTooltip(std::optional<float> value)
{
    sendPreviewTooltip(decorationTooltip("Transition", formatPercentOfRange(value.value_or(sliderValue(kUpperPositive)), 0, 1)));
}

void BokehDecorationController::resetProtectLines()
{
    resetSliderValue(kLowerPositive);
    resetSliderValue(kLowerNegative);
}

void BokehDecorationController::resetTransitionLines()
{
    resetSliderValue(kUpperPositive);
    resetSliderValue(kUpperNegative);
}

} // namespace ui::filter::decoration
