/*
 * Turns the stored size slider into the scale the outline is drawn at, and turns a drag back into
 * a slider value. The outline item reads the scale and shape to build its path, then passes a
 * factor relative to the current scale to scaleSize. The slider stays the only store, so nothing
 * here has to be kept in step with it.
 */
#include "decoration/LensVignetteController.h"

#include "decoration/DecorationTexts.h"

#include <algorithm>

namespace ui::filter::decoration {

namespace {
const QString kSize = QStringLiteral("vigSize");
const QString kShape = QStringLiteral("vigShape");
} // namespace

LensVignetteController::LensVignetteController(DynamicFilterListController* filterListController,
                                               ui::image::NavigatorUIController* navigatorController,
                                               ui::history::HistoryCommandController* historyCommandController,
                                               QObject* parent)
    : CenterDecorationController(filterListController, navigatorController, historyCommandController, parent,
                                 QStringLiteral("FerrikLensVignette"), 0.0, 1.0)
{
}

float LensVignetteController::getVignetteScale() const
{
    return (200.0f - sliderValue(kSize)) * 0.005f;
}

float LensVignetteController::getVignetteShape() const
{
    return sliderValue(kShape);
}

bool LensVignetteController::scaleSize(float factor)
{
    // The clamp keeps the slider within 0 to 100. From vigSize 40 the scale is 0.8; a factor of
    // 1.1 gives 0.88, so vigSize 24, while a factor of 1.5 stops at 1 and gives vigSize 0.
    const float x = std::clamp(getVignetteScale() * factor, 0.5f, 1.0f);
    const float size = 200.0f - 200.0f * x;
    // The new size is passed in because the slider still holds the old one at this point.
    showSizeTooltip(size);
    return setSliderValue(kSize, size);
}

void LensVignetteController::resetSize()
{
    resetSliderValue(kSize);
}

void LensVignetteController::showSizeTooltip(std::optional<double> value)
{
    sendPreviewTooltip(decorationTooltip("Size", formatPercent(value.value_or(sliderValue(kSize)))));
}

} // namespace ui::filter::decoration
