/*
 * Converts between the filter's slider values and the radii and angle that the ellipse item draws.
 * The inner radii come from two sliders; the outer ones are the inner ones times a factor, so the
 * outer ellipse keeps the inner one's proportions and grows with it. Drags arrive as positions
 * relative to the centre and end as slider writes, followed by a tooltip. Drags of the inner
 * ellipse also refresh the history value, which is read back from the sliders and so must come
 * after the writes.
 */
#include "decoration/EllipseDecorationController.h"

#include "decoration/DecorationTexts.h"

#include <algorithm>
#include <cmath>

namespace ui::filter::decoration {

namespace {
const QString kInnerX = QStringLiteral("innerRadiusX");
const QString kInnerY = QStringLiteral("innerRadiusY");
const QString kOuterFactor = QStringLiteral("outerRadiusFactor");
const QString kAlpha = QStringLiteral("alpha");
constexpr double kInverseScale = 1.0204081632653061; // 1 / 0.98

float radiusOf(float value)
{
    return static_cast<float>(value * 0.98 + 0.02);
}
float valueOf(double radius)
{
    return static_cast<float>((radius - 0.02) * kInverseScale);
}
} // namespace

// The filter's name comes from the caller; that filter has to provide the four sliders named
// above.
EllipseDecorationController::EllipseDecorationController(DynamicFilterListController* filterListController,
                                                         ui::image::NavigatorUIController* navigatorController,
                                                         ui::history::HistoryCommandController* historyCommandController,
                                                         QObject* parent, const QString& filterName)
    : CenterDecorationController(filterListController, navigatorController, historyCommandController, parent,
                                 filterName, 0.0, 1.0)
{
}

float EllipseDecorationController::innerRadiusX() const
{
    return radiusOf(sliderValue(kInnerX));
}

float EllipseDecorationController::innerRadiusY() const
{
    return radiusOf(sliderValue(kInnerY));
}

float EllipseDecorationController::outerRadiusFactor() const
{
    return sliderValue(kOuterFactor);
}

float EllipseDecorationController::radiusX(LineType line) const
{
    return line == LineType::InnerLine ? innerRadiusX() : innerRadiusX() * outerRadiusFactor();
}

float EllipseDecorationController::radiusY(LineType line) const
{
    return line == LineType::InnerLine ? innerRadiusY() : innerRadiusY() * outerRadiusFactor();
}

float EllipseDecorationController::rotation() const
{
    return 360.0f - sliderValue(kAlpha);
}

// The slider runs against the screen's turn: 50 degrees are stored as 310. Input outside 0 to 360
// is clamped, not wrapped.
bool EllipseDecorationController::setRotation(float degrees)
{
    return setSliderValue(kAlpha, 360.0f - std::clamp(degrees, 0.0f, 360.0f));
}

// Left, top, right and bottom before the turn, in half diagonals. moveHandler() and
// resetSmallEllipse() rely on this order for their index.
QVector<QPointF> EllipseDecorationController::handleOffsets() const
{
    const double x = innerRadiusX();
    const double y = innerRadiusY();
    return {{-x, 0}, {0, -y}, {x, 0}, {0, y}};
}

bool EllipseDecorationController::moveEllipse(QPointF relative, LineType line)
{
    // Degrees to radians. The pointer is turned back into the ellipse's own axes and divided by
    // the radii, so l is 1 on the line, less inside and more outside. The sign of v is flipped,
    // which squaring cancels.
    const float theta = rotation() * 0.017453292f;
    const float s = std::sin(theta);
    const float k = std::cos(theta);
    const double u = (s * relative.y() + k * relative.x()) / radiusX(line);
    const double v = (s * relative.x() - k * relative.y()) / radiusY(line);
    double l = std::sqrt(u * u + v * v);
    // Within one percent of the line there is nothing to change, and no slider is written.
    if (std::abs(l - 1.0) < 0.01)
        return false;
    if (line == LineType::InnerLine) {
        const double rx = innerRadiusX();
        const double ry = innerRadiusY();
        const double larger = std::max(rx, ry);
        const double smaller = std::min(rx, ry);
        // Limits the common factor rather than each radius, so the proportions survive. With radii
        // 0.5 and 0.25, l = 2.4 is cut to 2, giving 1 and 0.5; at the lower end l stops at 0.08,
        // giving 0.04 and 0.02.
        if (larger * l > 1.0)
            l = 1.0 / larger;
        else if (smaller * l < 0.02)
            l = 0.02 / smaller;
        const float x = valueOf(rx * l);
        const float y = valueOf(ry * l);
        setSliderValue(kInnerX, x);
        setSliderValue(kInnerY, y);
        showProtectCenterTooltip(x, y);
        updateHistoryValue();
    } else {
        // Only the factor changes, the inner ellipse stays: a factor of 2 with l = 1.2 becomes
        // 2.4.
        const float factor = static_cast<float>(std::clamp(outerRadiusFactor() * l, 1.5, 5.0));
        setSliderValue(kOuterFactor, factor);
        showTransitionTooltip(factor);
    }
    return true;
}

void EllipseDecorationController::moveHandler(int index, QPointF pos, double imgDiagonal)
{
    // The clamp keeps the slider value within 0 to 1. Only the distance counts, so pulling a
    // handle through the centre makes the radius grow again. At 127.5 of 250 the radius is 0.51
    // and the slider 0.5.
    const double d = std::clamp(std::hypot(pos.x(), pos.y()) / imgDiagonal, 0.02, 1.0);
    const float v = valueOf(d);
    if (index == 0 || index == 2) {
        setSliderValue(kInnerX, v);
        showProtectCenterTooltip(v, {});
    } else if (index == 1 || index == 3) {
        setSliderValue(kInnerY, v);
        showProtectCenterTooltip({}, v);
    }
    updateHistoryValue();
}

void EllipseDecorationController::pressHandler(int index)
{
    if (index >= 0 && index <= 3)
        showProtectCenterTooltip();
}

// Despite its name it resets one radius, the one that the handle controls. The history value is
// refreshed after the reset and before the command is stored, so that it holds the new radii.
void EllipseDecorationController::resetSmallEllipse(int index)
{
    createParameterHistoryCommand(CommandID::RESET_PROTECT_CENTER);
    if (index == 0 || index == 2)
        resetSliderValue(kInnerX);
    else if (index == 1 || index == 3)
        resetSliderValue(kInnerY);
    updateHistoryValue();
    storeHistoryCommand();
}

// A missing argument is filled from the current slider, so a handle drag passes just the radius it
// changes.
void EllipseDecorationController::showProtectCenterTooltip(std::optional<float> x, std::optional<float> y)
{
    sendPreviewTooltip(QStringLiteral("%1 %2, %3")
                           .arg(decorationText("Protect Center"), formatPercentOfRange(x.value_or(sliderValue(kInnerX)), 0, 1),
                                formatPercentOfRange(y.value_or(sliderValue(kInnerY)), 0, 1)));
}

void EllipseDecorationController::showTransitionTooltip(std::optional<float> value)
{
    sendPreviewTooltip(decorationTooltip("Transition", formatPercentOfRangeUp(value.value_or(outerRadiusFactor()), 1.5, 5)));
}

void EllipseDecorationController::updateHistoryValue()
{
    // Radii with the range 0.02 to 1 stand for the same position as the tooltip's slider values
    // with 0 to 1: radius 0.51 and slider 0.5 are both midway.
    setHistoryCommandValue(QVariantList{formatPercentOfRange(innerRadiusX(), 0.02, 1),
                                        formatPercentOfRange(innerRadiusY(), 0.02, 1)});
}

void EllipseDecorationController::resetRotation()
{
    resetSliderValue(kAlpha);
}

// Creates no history command itself; the ellipse item opens one before calling this.
void EllipseDecorationController::resetInnerRadii()
{
    resetSliderValue(kInnerX);
    resetSliderValue(kInnerY);
    updateHistoryValue();
}

void EllipseDecorationController::resetTransition()
{
    resetSliderValue(kOuterFactor);
    // Read after the reset, so the history gets the factor now in force.
    setHistoryCommandValue(static_cast<double>(outerRadiusFactor()));
}

} // namespace ui::filter::decoration
