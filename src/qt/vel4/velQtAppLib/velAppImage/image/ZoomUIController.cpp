/*
 * Turns a named level, a typed percentage or a wheel step into a scale level for the engine and a
 * display factor, whose product is the logical zoom. Named levels go through setZoomLevel and free
 * zooms through setCustomZoom; both store the choice in the settings and hand the split zoom to
 * applyScaledZoom, which updates the factor, the engine and the toolbar model and then signals.
 * The split depends on the image size, the preview zone and the device pixel ratio, so a change of
 * one of these can lead to a new calculation.
 */
#include "image/ZoomUIController.h"

#include "IZoomController.h"
#include "image/ZoomTables.h"
#include "settings/Settings.h"

#include <vuz/PluginUtils.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ui::image {

namespace {

using ZoomLevel = ZoomModelItem::ZoomLevel;
using Mode = ImagePreviewZoneController::Mode;

// These keys address values saved by earlier runs; with a changed spelling the remembered zoom
// would no longer be found.
const QString kCurrentZoomLevelKey = QStringLiteral("useCurrentZoomLevelPercentage");
const QString kLastCustomZoomKey = QStringLiteral("lastUsedZoomPecentage");
const QString kZoomPreferenceKey = QStringLiteral("zoomLevel");
// Index of the "use last setting" row: the thirteen levels added in makePreferenceRows take 0 to
// 12, so a level added or removed there moves this number too.
constexpr int kUseLastSettingRow = 13;
constexpr int kMaxScaleLevel = 6;
constexpr std::uint32_t kFitFillScaleLimit = 5;
constexpr float kMinZoom = 0.01f;
constexpr float kMaxZoom = 16.0f;
constexpr float kFactorEpsilon = 1e-6f;
constexpr const char* kContext = "ui::image::ZoomUIController";

QString tr_(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

std::unique_ptr<settings::SettingsPropertyModel> makePreferenceRows()
{
    auto rows = std::make_unique<settings::SettingsPropertyModel>();
    const auto add = [&rows](const char* title, ZoomLevel level) { rows->append(tr_(title), QVariant::fromValue(level)); };
    add("Fit image", ZoomLevel::FIT);
    add("Fill image", ZoomLevel::FILL);
    add("10", ZoomLevel::RATIO_10);
    add("25", ZoomLevel::RATIO_25);
    add("33", ZoomLevel::RATIO_33);
    add("50", ZoomLevel::RATIO_50);
    add("75", ZoomLevel::RATIO_75);
    add("100", ZoomLevel::RATIO_100);
    add("150", ZoomLevel::RATIO_150);
    add("200", ZoomLevel::RATIO_200);
    add("400", ZoomLevel::RATIO_400);
    add("800", ZoomLevel::RATIO_800);
    // The first letter is the Cyrillic ha, as the catalogues have it.
    add("\u0445" "16", ZoomLevel::RATIO_1600);
    rows->appendUseLastSetting();
    return rows;
}

// The longest side of any screen, in device pixels.
double largestScreenSide()
{
    // Geometry is in device-independent pixels, hence the ratio: a screen 1920 wide with ratio 2
    // counts as 3840.
    double side = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        const double ratio = screen->devicePixelRatio();
        side = std::max({side, geometry.width() * ratio, geometry.height() * ratio});
    }
    return side;
}

// Compares by area, in device-independent pixels. With no screen the result is an invalid size,
// which fitFillZoom catches with isEmpty().
QSize largestScreenSize()
{
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize size = screen->geometry().size();
        if (size.width() * size.height() > largest.width() * largest.height())
            largest = size;
    }
    return largest;
}

bool fuzzyEqual(float a, float b)
{
    // The tolerance is relative, one part in 100000 of the smaller magnitude, so zero equals only
    // zero.
    return std::abs(a - b) * 100000.f <= std::min(std::abs(a), std::abs(b));
}

float clampZoom(float zoom)
{
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

// Fit leaves a margin of two percent, fill none, and the half variants divide the side that two
// views share. A zone of 1000 x 800 gives 980 x 784 for FIT and 980 x 392 for FIT_V_HALF; FILL
// takes the whole zone.
QSize targetArea(QSize zone, ZoomLevel level)
{
    const int w = zone.width();
    const int h = zone.height();
    switch (level) {
    case ZoomLevel::FIT:
        return {static_cast<int>(w * 0.98), static_cast<int>(h * 0.98)};
    case ZoomLevel::FIT_V_HALF:
        return {static_cast<int>(w * 0.98), static_cast<int>(h * 0.49)};
    case ZoomLevel::FIT_H_HALF:
        return {static_cast<int>(w * 0.49), static_cast<int>(h * 0.98)};
    case ZoomLevel::FILL_V_HALF:
        return {w, h / 2};
    case ZoomLevel::FILL_H_HALF:
        return {w / 2, h};
    default:
        return zone;
    }
}

} // namespace

float ScaledZoom::total() const
{
    return static_cast<float>(std::ldexp(1.0, -scaleLevel) * factor);
}

ZoomUIController::ZoomUIController(settings::Settings& settings_,
                                   std::shared_ptr<vel::plugin::logic::IZoomController> zoomController,
                                   const ImagePreviewZoneController* previewZoneController, QObject* parent)
    : QObject(parent), settings(settings_), logicZoom(std::move(zoomController))
{
    // No image is known yet, so this yields the default of level 0 and factor 1, a total of 1.
    previousZoom = fitFillZoom(Qt::KeepAspectRatio, ZoomLevel::FIT).total();
    preferences = std::make_unique<settings::SettingsPropertyController>(settings, makePreferenceRows(),
                                                                        kUseLastSettingRow, kZoomPreferenceKey, true);
    // The preview zone controller is dereferenced without a check, so it must not be null.
    restoreLastZoom(*previewZoneController);
    connect(preferences.get(), &settings::SettingsPropertyController::currentIndexConfirmed, this,
            &ZoomUIController::settingConfirmed);
    settings.addPropertyController(preferences.get(), settings::Settings::General);
}

ZoomUIController::~ZoomUIController()
{
    // Settings was given a raw pointer, so it is withdrawn while the controller still exists; the
    // unique_ptr frees it after this body.
    settings.removePropertyController(preferences.get());
}

void ZoomUIController::restoreLastZoom(const ImagePreviewZoneController& previewZone)
{
    bool isNumber = false;
    const int stored = settings.value(kCurrentZoomLevelKey, -1).toInt(&isNumber);
    if (!isNumber || stored == -1)
        return;
    if (static_cast<ZoomLevel>(stored) == ZoomLevel::CUSTOM) {
        const float zoom = settings.value(kLastCustomZoomKey, 1.0f).toFloat();
        // Zero is also what toFloat() returns for text it cannot read.
        if (zoom == 0.0f) {
            qWarning() << "can't setup zoom %";
            return;
        }
        setCustomZoom(zoom);
        return;
    }
    auto restored = static_cast<ZoomLevel>(stored);
    const Mode mode = previewZone.mode();
    // A remembered plain fit or fill is narrowed to the half that the current side-by-side mode
    // gives each view.
    if (restored == ZoomLevel::FIT || restored == ZoomLevel::FILL) {
        const bool fit = restored == ZoomLevel::FIT;
        if (mode == Mode::SIDE_BY_SIDE_VERTICAL)
            restored = fit ? ZoomLevel::FIT_V_HALF : ZoomLevel::FILL_V_HALF;
        else if (mode == Mode::SIDE_BY_SIDE_HORIZONTAL)
            restored = fit ? ZoomLevel::FIT_H_HALF : ZoomLevel::FILL_H_HALF;
    }
    setZoomLevel(restored);
}

// A row whose value does not convert to a ZoomLevel leaves the zoom as it is.
void ZoomUIController::settingConfirmed(int, QVariant value)
{
    if (value.isValid() && value.canConvert<ZoomLevel>())
        zoomUI(value.value<ZoomLevel>(), true);
}

void ZoomUIController::zoomUI(ZoomLevel zoomLevel, bool)
{
    setZoomLevel(zoomLevel);
}

// Splits a physical zoom. Dividing by the pixel ratio makes it logical; the level is then the
// whole number of halvings it contains, and the factor supplies the rest. On a large image at
// ratio 1, zoom 0.3 gives exponent 1.74, so level 1, and with a level scale of 0.5 the factor is
// 0.6.
ScaledZoom ZoomUIController::scaledZoomFor(float zoom) const
{
    const auto z = static_cast<float>(static_cast<double>(zoom) / pixelRatio);
    const int smallerSide = std::min(imageSize.width(), imageSize.height());
    // Without an image nothing bounds the level from below: level 0.
    if (smallerSide <= 0)
        return {0, z};
    // The zoom at which the smaller side would shrink to the minimum image size. Taking the larger
    // of t and z stops the level from rendering below that minimum, while the factor still reaches
    // the requested zoom.
    const auto t = static_cast<float>(vuz::minimumImageSize()) / static_cast<float>(smallerSide);
    const double exponent = -std::log2(std::max(t, z));
    // Clamped before the conversion, which a NaN or an infinity would make undefined.
    std::int32_t scaleLevel = 0;
    // Exponents from 6 up to 7 truncate to 6 anyway, so only those from 7 on need this branch.
    if (exponent >= kMaxScaleLevel + 1)
        scaleLevel = kMaxScaleLevel;
    else if (exponent > 0)
        scaleLevel = static_cast<std::int32_t>(std::trunc(exponent));
    const float factor = scaleLevel != 0 ? z / logicZoom->scaleForLevel(scaleLevel) : z;
    return {scaleLevel, factor};
}

ScaledZoom ZoomUIController::fitFillZoom(Qt::AspectRatioMode rule, ZoomLevel fitFill) const
{
    // Before a view reports its zone (and in a run without a window, where
    // none ever does) the photograph fits the largest screen: fitted into
    // nothing, it would be rendered and composed at full resolution, several
    // full-size copies of a photograph that no one sees.
    const QSize zone = previewZoneSize.isEmpty() ? largestScreenSize() : previewZoneSize;
    // Nothing to fit into, or nothing to fit.
    if (zone.isEmpty() || imageSize.isEmpty())
        return {};
    const QSize target = targetArea(zone, fitFill);
    if (!target.isValid())
        return {};
    // Scale is measured as a ratio of width plus height, which dampens the rounding of a single
    // side. An image of 6000 x 4000 fitted into 980 x 784 becomes 980 x 653, so 1633 / 10000 =
    // 0.1633.
    const QSize scaled = imageSize.scaled(target, rule);
    const int scaledSum = scaled.width() + scaled.height();
    const int originalSum = imageSize.width() + imageSize.height();
    // An image that is not reduced is rendered at full size and enlarged by the factor alone.
    if (scaledSum >= originalSum)
        return {0, static_cast<float>(scaledSum) / static_cast<float>(originalSum)};
    // The level is derived from the image and the largest screen, not from the zone, so resizing
    // the view of a reduced image changes the factor and not the level.
    const auto scaleLevel = static_cast<std::int32_t>(
        logicZoom->computeMaxScaleLevel(static_cast<std::uint32_t>(imageSize.width()),
                                        static_cast<std::uint32_t>(imageSize.height()), largestScreenSide(),
                                        kFitFillScaleLimit));
    const float k = logicZoom->scaleForLevel(scaleLevel);
    // Takes the level's scale back out: 0.1633 at a level scale of 0.25 leaves a factor of 0.6532.
    // The test avoids a division by a scale near zero.
    const float factor = std::abs(k) > 1e-5f ? static_cast<float>(scaledSum) / (static_cast<float>(originalSum) * k)
                                            : 1.0f;
    return {scaleLevel, factor};
}

ScaledZoom ZoomUIController::zoomFactorForLevel(ZoomLevel zoomLevel) const
{
    switch (zoomLevel) {
    case ZoomLevel::FIT:
    case ZoomLevel::FIT_V_HALF:
    case ZoomLevel::FIT_H_HALF:
        return fitFillZoom(Qt::KeepAspectRatio, zoomLevel);
    case ZoomLevel::FILL:
    case ZoomLevel::FILL_V_HALF:
    case ZoomLevel::FILL_H_HALF:
        return fitFillZoom(Qt::KeepAspectRatioByExpanding, zoomLevel);
    default:
        break;
    }
    // The table's exponent is not used as the scale level. The ratio is rebuilt and split again,
    // because pixel ratio and image size also count: 25% at pixel ratio 2 is a logical 0.125,
    // which is level 3 on a large image.
    if (const auto found = kFixedZoomLevels.find(zoomLevel); found != kFixedZoomLevels.end())
        return scaledZoomFor(static_cast<float>(found->second.factor * std::pow(2.0, -found->second.exponent)));
    return {};
}

void ZoomUIController::applyScaledZoom(const ScaledZoom& zoom)
{
    // Must be read before the factor and the engine's level change, since zoomFactor() is computed
    // from both.
    const float current = zoomFactor();
    if (std::abs(current - previousZoom) >= kFactorEpsilon)
        previousZoom = current;
    if (std::abs(uiFactor - zoom.factor) >= kFactorEpsilon)
        uiFactor = zoom.factor;
    // The engine is told only of a real change of level; a change of factor alone stays in the
    // display.
    if (static_cast<std::int32_t>(logicZoom->getScaleLevel()) != zoom.scaleLevel)
        logicZoom->setScaleLevel(zoom.scaleLevel);
    // Callers set the member level first, because the model and the signal both take it from
    // there.
    model.selectZoomLevel(level);
    Q_EMIT zoomLevelUpdated(level);
}

void ZoomUIController::setZoomLevel(ZoomLevel zoomLevel)
{
    // CUSTOM carries no zoom value of its own and has to come through setCustomZoom; a disabled
    // level is ignored and not stored.
    if (zoomLevel == ZoomLevel::CUSTOM || !model.isLevelActive(zoomLevel))
        return;
    level = zoomLevel;
    applyScaledZoom(zoomFactorForLevel(zoomLevel));
    settings.setValue(kCurrentZoomLevelKey, static_cast<int>(zoomLevel));
}

void ZoomUIController::setCustomZoom(float zoom)
{
    level = ZoomLevel::CUSTOM;
    settings.setValue(kCurrentZoomLevelKey, static_cast<int>(ZoomLevel::CUSTOM));
    settings.setValue(kLastCustomZoomKey, zoom);
    // Kept as the physical zoom, so that reapplyZoom can divide it by a new pixel ratio.
    customZoom = zoom;
    applyScaledZoom(scaledZoomFor(zoom));
}

void ZoomUIController::zoomPercents(int percents)
{
    const float zoom = static_cast<float>(percents) * 0.01f;
    const auto shown = static_cast<float>(zoomFactor() * pixelRatio);
    // Typing the percentage already shown changes nothing, so a named level such as FIT is not
    // replaced by CUSTOM.
    if (fuzzyEqual(zoom, shown))
        return;
    setCustomZoom(clampZoom(zoom));
}

void ZoomUIController::zoomByWheelStep(int steps)
{
    if (steps == 0)
        return;
    // Only the sign of steps counts. One step up and one down multiply to 0.99, not 1.
    const float step = steps > 0 ? 1.1f : 0.9f;
    const auto shown = static_cast<float>(zoomFactor() * pixelRatio);
    setCustomZoom(clampZoom(step * shown));
}

void ZoomUIController::zoomIn(Mode previewMode)
{
    // sortedZoomLevels puts the largest zoom first, so zooming in moves towards the front.
    stepZoom(previewMode, -1);
}

void ZoomUIController::zoomOut(Mode previewMode)
{
    stepZoom(previewMode, 1);
}

void ZoomUIController::stepZoom(Mode previewMode, int direction)
{
    if (level == ZoomLevel::CUSTOM) {
        zoomByWheelStep(-direction);
        return;
    }
    const auto levels = sortedZoomLevels(previewMode);
    const auto found =
        std::find_if(levels.begin(), levels.end(), [this](const auto& entry) { return entry.first == level; });
    // The list has only the fit and fill levels of the given mode; a level belonging to another
    // mode is not found, and the step does nothing.
    if (found == levels.end())
        return;
    const auto position = found - levels.begin();
    const auto neighbour = position + direction;
    if (neighbour < 0 || neighbour >= static_cast<std::ptrdiff_t>(levels.size()))
        return;
    setZoomLevel(levels[static_cast<std::size_t>(neighbour)].first);
}

// Totals are logical zooms, so fixed ratios and fit or fill can be compared. Where totals are
// equal, the stable sort keeps the fixed ratio ahead of fit and fill.
std::vector<std::pair<ZoomLevel, float>> ZoomUIController::sortedZoomLevels(Mode previewMode) const
{
    std::vector<std::pair<ZoomLevel, float>> levels;
    for (const auto& [fixed, zoom] : kFixedZoomLevels)
        levels.emplace_back(fixed, zoomFactorForLevel(fixed).total());
    std::pair<ZoomLevel, ZoomLevel> fitFill{ZoomLevel::FIT, ZoomLevel::FILL};
    if (previewMode == Mode::SIDE_BY_SIDE_HORIZONTAL)
        fitFill = {ZoomLevel::FIT_H_HALF, ZoomLevel::FILL_H_HALF};
    else if (previewMode == Mode::SIDE_BY_SIDE_VERTICAL)
        fitFill = {ZoomLevel::FIT_V_HALF, ZoomLevel::FILL_V_HALF};
    levels.emplace_back(fitFill.first, zoomFactorForLevel(fitFill.first).total());
    levels.emplace_back(fitFill.second, zoomFactorForLevel(fitFill.second).total());
    std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return levels;
}

void ZoomUIController::recalculate(QSize size)
{
    // Stored even when nothing can be computed yet, because setOriginalImageSize needs the zone
    // once an image arrives.
    previewZoneSize = size;
    if (size.isEmpty() || imageSize.isEmpty())
        return;
    if (kViewSizeZoomLevels.count(level) != 0)
        setZoomLevel(level);
}

void ZoomUIController::setOriginalImageSize(QSize size)
{
    // Set first, since the calculations below read it.
    imageSize = size;
    if (!model.isLevelActive(level))
        setZoomLevel(ZoomLevel::FIT);
    const ScaledZoom zoom = zoomFactorForLevel(level);
    if (std::abs(uiFactor - zoom.factor) >= kFactorEpsilon)
        uiFactor = zoom.factor;
    // Passed on without comparing it to the current level, unlike in applyScaledZoom.
    logicZoom->applyScaleLevel(zoom.scaleLevel);
    Q_EMIT originalImageSizeChanged();
}

void ZoomUIController::setDevicePixelRatio(double ratio)
{
    // True for an equal ratio and also for NaN, which is neither smaller nor larger.
    if (!(ratio < pixelRatio || ratio > pixelRatio))
        return;
    pixelRatio = ratio;
    Q_EMIT devicePixelRatioChanged();
    reapplyZoom();
}

void ZoomUIController::reapplyZoom()
{
    if (level == ZoomLevel::CUSTOM)
        setCustomZoom(customZoom);
    else
        setZoomLevel(level);
}

void ZoomUIController::reapplyCustomZoom()
{
    // previousZoom is logical and setCustomZoom expects a physical zoom, hence the multiplication.
    // The result is a CUSTOM level even if the earlier zoom was a named one.
    setCustomZoom(static_cast<float>(pixelRatio * previousZoom));
}

void ZoomUIController::setPreviewScaleLevel(int scaleLevel)
{
    // The mask keeps the shift count within 0 to 31, outside which the shift is undefined. Level 3
    // gives 8.
    previewScaleMultiplier = static_cast<std::int32_t>(1u << (static_cast<unsigned>(scaleLevel) & 31u));
}

float ZoomUIController::zoomFactorScaled(bool scaled) const
{
    return scaled ? uiFactor * static_cast<float>(previewScaleMultiplier) : uiFactor;
}

float ZoomUIController::zoomFactor() const
{
    // Asks the engine for its level each time instead of keeping a copy, so the result follows the
    // engine.
    return logicZoom->scaleForLevel(static_cast<std::int32_t>(logicZoom->getScaleLevel())) * uiFactor;
}

QSize ZoomUIController::zoomedImageSize() const
{
    if (!imageSize.isValid())
        return {};
    const auto z = static_cast<double>(zoomFactor());
    return {static_cast<int>(std::round(imageSize.width() * z)), static_cast<int>(std::round(imageSize.height() * z))};
}

QSize ZoomUIController::zoomedImageHalfSize() const
{
    const QSize size = zoomedImageSize();
    // Without an image the size is -1 x -1, and integer division turns that into 0 x 0.
    return {size.width() / 2, size.height() / 2};
}

// Has to run before QML that imports these modules is loaded. Registered as uncreatable, the types
// give QML their enums and properties but no way to construct them.
void registerZoomQmlTypes()
{
    qmlRegisterUncreatableType<ZoomUIController>("VelTypes", 1, 0, "ZoomUIController",
                                                 QStringLiteral("Can not create ZoomUIController in QML"));
    qmlRegisterUncreatableMetaObject(ZoomModelItem::staticMetaObject, "ZoomLevel", 1, 0, "ZoomLevel",
                                     QStringLiteral("Can not create ZoomLevel in QML"));
}

} // namespace ui::image
