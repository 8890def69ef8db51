/*
 * Turns frame gestures into slider values of the active filter and back into screen geometry, and
 * keeps the selection state in step with the stored file. The file, scale and rotation getters
 * read the filter's data on each call; shownUrl only remembers which file was last announced. A
 * new file arrives either through the setter or through the model's dataChanged, and shownUrl
 * keeps one change from being announced twice. resetSize() records its own history command, while
 * resetRotation() leaves that to its caller.
 */
#include "decoration/DoubleExposureController.h"

#include "decoration/DecorationTexts.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "dynamicFilters/FilterModel.h"
#include "image/OpenSavePopups.h"

#include <algorithm>
#include <cmath>

namespace ui::filter::decoration {

namespace {
namespace helper = ui::filter::dynamicActiveFilterHelper;
const QString kScale = QStringLiteral("scaleFactor");
const QString kAngle = QStringLiteral("angle");
const QString kEngineKey = QStringLiteral("DoubleExposure");

// An empty path gives an empty url, which the selection code reads as no second exposure.
QUrl urlOf(const QString& path)
{
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}
} // namespace

DoubleExposureController::DoubleExposureController(DynamicFilterListController* filterListController,
                                                   ui::image::NavigatorUIController* navigatorController,
                                                   ui::history::HistoryCommandController* historyCommandController,
                                                   QObject* parent)
    : CenterDecorationController(filterListController, navigatorController, historyCommandController, parent,
                                 kEngineKey, 0.0, 1.0),
      check(filterListController)
{
    // A cleared path leaves the frame without a second exposure.
    connect(&check, &SecondExposureRestoreCheck::pathsCleared, this, [this] {
        if (filterList()->activeFilterEngineKey() == kEngineKey)
            setupDecoration();
    });
    // followActiveFilter() dereferences the filter list, so without one it must not be connected
    // or called.
    if (!filterListController)
        return;
    connect(filterListController, &DynamicFilterListController::activeFilterModelChanged, this,
            &DoubleExposureController::followActiveFilter);
    // The signal reports later changes only; this call picks up a filter that is already active.
    followActiveFilter();
}

void DoubleExposureController::followActiveFilter()
{
    // Drop the former model first, or its edits would still arrive here and repeated activations
    // would stack connections.
    QObject::disconnect(filterData);
    if (filterList()->activeFilterEngineKey() != kEngineKey)
        return;
    if (QAbstractItemModel* model = activeFilterModel())
        filterData = connect(model, &QAbstractItemModel::dataChanged, this, &DoubleExposureController::followStoredFile);
    followStoredFile();
}

void DoubleExposureController::followStoredFile()
{
    const QUrl stored = secondExposureUrl();
    // dataChanged also fires for slider edits; only a different file goes further. shownUrl
    // outlives a switch to another filter, so coming back to the same file announces nothing.
    if (stored == shownUrl)
        return;
    shownUrl = stored;
    Q_EMIT secondExposureUrlChanged();
    updateSelection(stored);
}

void DoubleExposureController::setActiveDecorationType(ActiveDecorationType value)
{
    if (decorationType == value)
        return;
    decorationType = value;
    Q_EMIT activeDecorationTypeChanged();
}

QUrl DoubleExposureController::secondExposureUrl() const
{
    return urlOf(helper::getFilterUrlValue(*filterList()));
}

void DoubleExposureController::setSecondExposureUrl(const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    // The check comes before any state changes, so a refused file leaves the stored path, shownUrl
    // and the selection as they were. An empty url skips the check and clears the file.
    if (!url.isEmpty() && !isUsableSecondExposure(path)) {
        ui::image::showUnsupportedImagePopup({});
        return;
    }
    // Known before the write, whose change of the filter's data comes back here.
    shownUrl = urlOf(path);
    helper::setFilterUrlValue(*filterList(), path);
    Q_EMIT secondExposureUrlChanged();
    updateSelection(url);
}

void DoubleExposureController::setIsSecondExposureSelected(bool value)
{
    if (selected == value)
        return;
    selected = value;
    Q_EMIT isSecondExposureSelectedChanged();
}

void DoubleExposureController::setupDecoration()
{
    updateSelection(secondExposureUrl());
}

// Clearing the file only drops the selection; the decoration type stays. A file that is set brings
// the frame back, even when the blur was shown.
void DoubleExposureController::updateSelection(const QUrl& url)
{
    setIsSecondExposureSelected(!url.isEmpty());
    if (!url.isEmpty())
        setActiveDecorationType(Rectangle);
}

// Maps the slider's 1 to 4 linearly to 0.3 to 0.8: 2.2 gives 1.2 / 6 + 0.3 = 0.5. moveHandler()
// holds the inverse, so the two formulas must change together.
float DoubleExposureController::getScale() const
{
    return (sliderValue(kScale) - 1.0f) * 0.16666667f + 0.3f;
}

float DoubleExposureController::getRotation() const
{
    return 360.0f - sliderValue(kAngle);
}

QVector<QPointF> DoubleExposureController::getHandleOffsets() const
{
    const double s = getScale();
    return {{-s, -s}, {s, -s}, {-s, s}, {s, s}};
}

// Only the distance from the centre counts, not the direction. With imgDiagonal 500 and pos 250
// away, x is 0.5 and the slider gets 0.2 * 6 + 1 = 2.2.
void DoubleExposureController::moveHandler(QPointF pos, float imgDiagonal)
{
    // Written as a negated comparison so that NaN, as from 0 / 0, also ends at 0.3.
    float x = std::sqrt(static_cast<float>(pos.x() * pos.x() + pos.y() * pos.y())) / imgDiagonal;
    if (!(x >= 0.3f))
        x = 0.3f;
    if (x > 0.8f)
        x = 0.8f;
    const float scale = (x - 0.3f) * 3.0f * 2.0f + 1.0f;
    // The tooltip is sent before the slider is written, so it needs the new value passed in.
    showScaleTooltip(scale);
    setSliderValue(kScale, scale);
}

void DoubleExposureController::pressHandler()
{
    showScaleTooltip();
}

void DoubleExposureController::resetSize()
{
    // The command has to exist before the reset and is stored after it, so that it spans the
    // change.
    createParameterHistoryCommand(CommandID::RESET_EXPOSURE_SCALE);
    resetSliderValue(kScale);
    storeHistoryCommand();
}

// The slider runs against the screen's turn: a rotation of 90 is stored as 270, and the tooltip
// shows the stored 270. Values outside 0 to 360 are clamped, not wrapped.
bool DoubleExposureController::setRotation(float rotation)
{
    const float r = std::clamp(rotation, 0.0f, 360.0f);
    sendPreviewTooltip(decorationTooltip("Exposure Rotation", formatDegrees(360.0f - r)));
    return setSliderValue(kAngle, 360.0f - r);
}

void DoubleExposureController::resetRotation()
{
    resetSliderValue(kAngle);
}

void DoubleExposureController::showScaleTooltip(std::optional<double> value)
{
    sendPreviewTooltip(decorationTooltip("Exposure Scale", formatPercent(value.value_or(sliderValue(kScale)) * 100.0)));
}

} // namespace ui::filter::decoration
