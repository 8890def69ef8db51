/*
 * Translates between the sliders of the zoom-and-rotate blur and the geometry its decoration
 * shows. The getters derive radii and handle angles from the slider values, and the setters clamp
 * a dragged radius or position, invert the same formulas and write the slider. The outer radius
 * builds on the inner one, so a change of the protected centre moves both circles. A setter
 * returns false without a tooltip or a write when the geometry is already the wanted one.
 */
#include "decoration/ZoomAndRotateBlurDecorationController.h"

#include "decoration/DecorationTexts.h"
#include "decoration/RotateHandles.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace ui::filter::decoration {

namespace {
const QString kProtectCenter = QStringLiteral("protectCenter");
const QString kZoomStrength = QStringLiteral("zoomStrength");
const QString kRotateStrength = QStringLiteral("rotateStrength");
// Tolerance for the computed radii and angles, below which a drag counts as no change.
constexpr double kSame = 1e-12;

bool validHandle(int index)
{
    return index >= 0 && index < ZoomAndRotateBlurDecorationController::kHandleCount;
}
} // namespace

ZoomAndRotateBlurDecorationController::ZoomAndRotateBlurDecorationController(
    DynamicFilterListController* filterListController, ui::image::NavigatorUIController* navigatorController,
    ui::history::HistoryCommandController* historyCommandController, QObject* parent)
    : CenterDecorationController(filterListController, navigatorController, historyCommandController, parent,
                                 QStringLiteral("FerrikMotionBlurZoomRotate"), 0.0, 1.0)
{
}

double ZoomAndRotateBlurDecorationController::getProtectCenterRadius() const
{
    // Slider values 0 to 100 give radii 0.03 to 1.0; setProtectCenterRadius holds the inverse, so
    // the constants have to change together.
    return sliderValue(kProtectCenter) * 0.0097 + 0.03;
}

double ZoomAndRotateBlurDecorationController::getZoomRadius() const
{
    // The inner radius plus 0.03 plus the zoom part. With both sliders at 50 the inner radius is
    // 0.515 and this one 0.485 + 0.06 + 0.11 = 0.655.
    return sliderValue(kProtectCenter) * 0.0097 + 0.06 + sliderValue(kZoomStrength) * 0.0022;
}

double ZoomAndRotateBlurDecorationController::getHandleAngleOffset(int index) const
{
    // The index is tested first because at() throws for a key that is not in the map.
    return validHandle(index) ? kRotateHandleAngles.at(static_cast<std::uint64_t>(index)) : 0.0;
}

double ZoomAndRotateBlurDecorationController::getHandleAngle(int index) const
{
    return getHandleAngleOffset(index) - sliderValue(kRotateStrength);
}

QPointF ZoomAndRotateBlurDecorationController::getHandlePosition(int index) const
{
    QLineF line(QPointF(), QPointF(getZoomRadius(), 0));
    // setAngle keeps the length and counts counter-clockwise with y pointing down, so a handle at
    // 90 degrees gets a negative y.
    line.setAngle(getHandleAngle(index));
    return line.p2();
}

bool ZoomAndRotateBlurDecorationController::setProtectCenterRadius(double radius)
{
    const double x = std::clamp(radius, 0.03, 1.0);
    if (std::abs(x - getProtectCenterRadius()) <= kSame)
        return false;
    // The factor is 1 / 0.0097.
    const double v = (x - 0.03) * 103.09278350515466;
    showProtectCenterTooltip(v);
    return setSliderValue(kProtectCenter, static_cast<float>(v));
}

bool ZoomAndRotateBlurDecorationController::setZoomRadius(double radius)
{
    const double p = getProtectCenterRadius();
    // The range matches zoom slider values 0 to 100 above the current inner radius p. For p =
    // 0.515 a radius of 0.655 gives 0.11 × 454.545 = 50.
    const double x = std::clamp(radius, p + 0.03, p + 0.25);
    if (std::abs(getZoomRadius() - x) <= kSame)
        return false;
    const double v = (x - p - 0.03) * 454.54545454545456;
    showZoomStrengthTooltip(v);
    return setSliderValue(kZoomStrength, static_cast<float>(v));
}

bool ZoomAndRotateBlurDecorationController::setHandlerRelativePosition(int index, QPointF position)
{
    if (!validHandle(index))
        return false;
    const QLineF current(QPointF(), getHandlePosition(index));
    const QLineF wanted(QPointF(), position);
    // angleTo yields 0 up to 360 degrees; folding it to -180 up to 180 takes the shorter way
    // round. At strength 30 handle 0 stands at 330 degrees; a pointer at 300 gives 330, folded to
    // -30, so h becomes -60 and the strength 60. As each move adds to the previous value, a drag
    // can pass a half turn, up to 360 either way.
    double d = current.angleTo(wanted);
    if (d >= 180.0)
        d -= 360.0;
    const double before = -sliderValue(kRotateStrength);
    const double h = std::clamp(before + d, -360.0, 360.0);
    if (std::abs(h - before) <= kSame)
        return false;
    showRotateStrengthTooltip(-h);
    return setSliderValue(kRotateStrength, static_cast<float>(-h));
}

void ZoomAndRotateBlurDecorationController::pressHandler(int index)
{
    if (validHandle(index))
        showRotateStrengthTooltip();
}

void ZoomAndRotateBlurDecorationController::resetAngle()
{
    // This reset brackets itself with a history command, created before the value changes and
    // stored after. The two resets below leave that to their caller.
    createParameterHistoryCommand(CommandID::RESET_ROTATE_STRENGTH);
    resetSliderValue(kRotateStrength);
    storeHistoryCommand();
}

void ZoomAndRotateBlurDecorationController::resetProtectCenter()
{
    resetSliderValue(kProtectCenter);
}

void ZoomAndRotateBlurDecorationController::resetZoomStrength()
{
    resetSliderValue(kZoomStrength);
}

void ZoomAndRotateBlurDecorationController::showProtectCenterTooltip(std::optional<double> value)
{
    // The setters pass the new value because they show the tooltip before writing the slider;
    // without an argument the current slider value is shown.
    sendPreviewTooltip(
        decorationTooltip("Protect Center", formatPercent(value.value_or(sliderValue(kProtectCenter)))));
}

void ZoomAndRotateBlurDecorationController::showZoomStrengthTooltip(std::optional<double> value)
{
    sendPreviewTooltip(
        decorationTooltip("Zoom Strength", formatPercent(value.value_or(sliderValue(kZoomStrength)))));
}

void ZoomAndRotateBlurDecorationController::showRotateStrengthTooltip(std::optional<double> value)
{
    sendPreviewTooltip(decorationTooltip("Rotate Strength", formatDegrees(value.value_or(sliderValue(kRotateStrength)))));
}

} // namespace ui::filter::decoration
