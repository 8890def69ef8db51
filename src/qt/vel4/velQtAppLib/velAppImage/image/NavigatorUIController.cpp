/*
 * Keeps the navigator in step with the zoom, the image size and the preview area, and converts
 * points between preview pixels, image pixels and the 0 to 1 range. Changes from the zoom and
 * preview controllers are written to the navigator, after which updateSelectedImage asks for the
 * overview picture and raises imageUpdateRequested. The navigator's own signals are passed on as
 * Qt signals. The conversions store nothing: they work from the image rectangle, zoom and original
 * size of the moment.
 */
#include "image/NavigatorUIController.h"

#include "INavigatorController.h"
#include "common/Utils.h"
#include "image/ImagePreviewZoneController.h"
#include "image/ZoomUIController.h"

#include <QQuickItem>
#include <cmath>

namespace ui::image {

namespace {

using vel::plugin::logic::INavigatorController;
using Mode = ImagePreviewZoneController::Mode;

// Half away from zero, in single precision.
float roundFloat(double value, float zoom)
{
    return std::round(static_cast<float>(value) * zoom);
}

// 0 to 1; a value that is not a number counts as 0.
double clampUnit(double value)
{
    if (value > 1)
        return 1;
    return value >= 0 ? value : 0;
}

Orv::Size toOrvSize(QSize size)
{
    return {size.width(), size.height()};
}

} // namespace

NavigatorUIController::NavigatorUIController(std::shared_ptr<INavigatorController> navigator_,
                                             ZoomUIController& zoomController_,
                                             ImagePreviewZoneController& previewZoneController_, QObject* parent)
    : QObject(parent), navigator(std::move(navigator_)), zoomController(zoomController_),
      previewZoneController(previewZoneController_)
{
    // The lambdas capture this, while the navigator is shared and may live longer, so each
    // connection is handed to disconnectOnDestroyed.
    common::disconnectOnDestroyed(this, navigator->positionChanged.connect([this](const INavigatorController::PointF& p) {
        Q_EMIT positionCorrectionNeeded(QPointF(p.x, p.y));
    }));
    common::disconnectOnDestroyed(
        this, navigator->visibleSizeChanged.connect([this](const INavigatorController::SizeF&) { Q_EMIT cursorSizeChanged(); }));
    common::disconnectOnDestroyed(this, navigator->navigatorSizeChanged.connect(
                                            [this](const INavigatorController::SizeF&) { Q_EMIT backgroundImageSizeChanged(); }));
    common::disconnectOnDestroyed(this, navigator->visibilityChanged.connect([this](bool visible) {
        if (!visible)
            Q_EMIT positionCorrectionNeeded(QPointF(0, 0));
        Q_EMIT enabledChanged();
    }));
    connect(&zoomController, &ZoomUIController::zoomLevelUpdated, this, &NavigatorUIController::onZoomChanged);
    connect(&zoomController, &ZoomUIController::originalImageSizeChanged, this,
            &NavigatorUIController::onOriginalImageSizeChanged);
    connect(&previewZoneController, &ImagePreviewZoneController::modeChanged, this,
            &NavigatorUIController::updatePreviewZoneSize);
}

NavigatorUIController::~NavigatorUIController() = default;

bool NavigatorUIController::enabled() const
{
    return navigator->isNavigatorVisible();
}

QSizeF NavigatorUIController::cursorSize() const
{
    const auto area = navigator->getVisibleArea();
    return {area.width, area.height};
}

QSizeF NavigatorUIController::backgroundImageSize() const
{
    const auto size = navigator->getNavigatorSize();
    return {size.width, size.height};
}

QPointF NavigatorUIController::cursorPosition() const
{
    const auto area = navigator->getVisibleArea();
    return {area.x, area.y};
}

QRect NavigatorUIController::currentImageRect() const
{
    const Orv::Rect rect = navigator->getCurrentImageRect();
    return {rect.x, rect.y, rect.width, rect.height};
}

void NavigatorUIController::moveCursorTo(QPointF position)
{
    // The navigator's setCenter is given the top left corner of the visible area, as the sums in
    // onZoomChanged and onOriginalImageSizeChanged show.
    navigator->setCenter({position.x(), position.y()});
    updateSelectedImage(false);
}

void NavigatorUIController::panImage(QPointF delta)
{
    navigator->moveCenterBy({delta.x(), delta.y()});
    updateSelectedImage(false);
}

void NavigatorUIController::updateSelectedImage(bool silent)
{
    // Each request gets a Progress of its own. Silent drops only the signal, not the request for
    // the overview.
    navigator->requestNavigatorImageIfVisible(std::make_shared<Orv::Progress>());
    if (!silent)
        Q_EMIT imageUpdateRequested();
}

void NavigatorUIController::refreshBackgroundImage()
{
    const QSize size = zoomController.originalImageSize();
    if (size.isNull() || size.width() == 0 || size.height() == 0)
        return;
    navigator->requestNavigatorImage(std::make_shared<Orv::Progress>());
}

void NavigatorUIController::resetNavigator()
{
    // Clears sizes and position without calling updateSelectedImage, so this method itself asks
    // for no new picture.
    navigator->setScaledImageSize({0, 0});
    navigator->setImageSize({0, 0});
    navigator->setCenter({0, 0});
}

void NavigatorUIController::setPreviewZoneItem(QQuickItem* item)
{
    // A null item is ignored and the earlier one stays in use.
    if (!item)
        return;
    previewZoneItem = item;
    updatePreviewZoneSize();
}

void NavigatorUIController::updatePreviewZoneSize()
{
    if (!previewZoneItem)
        return;
    QSize size = previewZoneItem->size().toSize();
    if (!size.isValid())
        return;
    const Mode mode = previewZoneController.mode();
    // Side by side, each picture gets half the item, and the viewport is that half. An item of
    // 1200 x 801 gives 1200 x 400 in the vertical mode and 600 x 801 in the horizontal one. The
    // other modes use the full size.
    if (mode == Mode::SIDE_BY_SIDE_VERTICAL)
        size.setHeight(size.height() / 2);
    else if (mode == Mode::SIDE_BY_SIDE_HORIZONTAL)
        size.setWidth(size.width() / 2);
    navigator->setViewportSize(toOrvSize(size));
    updateSelectedImage(false);
}

void NavigatorUIController::onZoomChanged()
{
    const QSize zoomed = zoomController.zoomedImageSize();
    if (!zoomed.isValid())
        return;
    // Must be read before the new scaled size is set, because the visible area changes with it and
    // the old middle would be lost.
    const auto before = navigator->getVisibleArea();
    navigator->setScaledImageSize(toOrvSize(zoomed));
    const auto after = navigator->getVisibleArea();
    // Keeps the middle of the view in place. With x 40 and a width going from 100 to 60, the new x
    // is 20 + 40 = 60, and the middle is 90 before and after.
    const double x = (before.width - after.width) * 0.5 + before.x;
    const double y = (before.height - after.height) * 0.5 + before.y;
    // Zooming out near an edge can give a negative corner: x 0 with a width going from 60 to 100
    // gives -20, which becomes 0.
    navigator->setCenter({x < 0 ? 0 : x, y < 0 ? 0 : y});
    updateSelectedImage(false);
}

void NavigatorUIController::onOriginalImageSizeChanged()
{
    const QSize original = zoomController.originalImageSize();
    if (!original.isValid())
        return;
    // Comes first, as the two sizes read next depend on it. The view is then centred: an overview
    // 200 wide with 80 visible starts at 60.
    navigator->setImageSize(toOrvSize(original));
    const auto visible = navigator->getVisibleArea();
    const auto overview = navigator->getNavigatorSize();
    navigator->setCenter({(overview.width - visible.width) * 0.5, (overview.height - visible.height) * 0.5});
    updateSelectedImage(false);
}

QSize NavigatorUIController::originalImageSize() const
{
    return zoomController.originalImageSize();
}

double NavigatorUIController::zoom() const
{
    return static_cast<double>(zoomController.zoomFactor());
}

QSize NavigatorUIController::zoomedImageRectSize() const
{
    const QRect rect = currentImageRect();
    const double z = zoom();
    return {static_cast<int>(std::round(rect.width() * z)), static_cast<int>(std::round(rect.height() * z))};
}

QPoint NavigatorUIController::visibleImageCentre() const
{
    const QRect rect = currentImageRect();
    const float z = zoomController.zoomFactor();
    // Whole-number halves are taken before the zoom: x 10 and width 101 give 60, which is 120 at
    // zoom 2.
    const int cx = rect.width() / 2 + rect.x();
    const int cy = rect.height() / 2 + rect.y();
    return {static_cast<int>(roundFloat(cx, z)), static_cast<int>(roundFloat(cy, z))};
}

QPointF NavigatorUIController::clampToVisibleImage(QPointF point) const
{
    // With the navigator hidden the point goes back unchanged, even when it lies outside the
    // image.
    if (!enabled())
        return point;
    const QRect rect = currentImageRect();
    const double z = zoom();
    const double width = std::round(rect.width() * z);
    const double height = std::round(rect.height() * z);
    // The last pixel is width - 1: a rectangle 400 wide at zoom 0.5 allows 0 to 199.
    const double x = point.x() > width - 1 ? width - 1 : std::max(point.x(), 0.0);
    const double y = point.y() > height - 1 ? height - 1 : std::max(point.y(), 0.0);
    return {x, y};
}

QPointF NavigatorUIController::mapNormalizedToPreview(QPointF point) const
{
    const QSize original = zoomController.originalImageSize();
    const double z = zoom();
    // With an original 4000 wide and zoom 0.5, x 0.25 lands on 500. If the visible part starts at
    // image pixel 600, the navigator's offset of 300 comes off and leaves 200.
    QPointF mapped(point.x() * z * original.width(), point.y() * z * original.height());
    if (enabled()) {
        const QRect rect = currentImageRect();
        const float zf = zoomController.zoomFactor();
        // The offset is rounded to whole preview pixels, while the point keeps its fraction.
        mapped.rx() -= roundFloat(rect.x(), zf);
        mapped.ry() -= roundFloat(rect.y(), zf);
    }
    return mapped;
}

double NavigatorUIController::mapNormalizedDistanceToPreview(double distance) const
{
    // The distance is a share of the image diagonal, so it doesn't depend on direction. For 4000 x
    // 3000 the diagonal is 5000, and 0.1 at zoom 0.5 gives 250.
    const QSize original = zoomController.originalImageSize();
    return zoom() * (std::hypot(original.width(), original.height()) * distance);
}

QPointF NavigatorUIController::mapPreviewToImage(QPointF point) const
{
    const QRect rect = currentImageRect();
    const double z = zoom();
    // Undoes the zoom, then adds the visible corner: preview x 200 at zoom 0.5 with the corner at
    // 600 is image pixel 1000. The zoom must not be 0.
    return {rect.x() + point.x() / z, rect.y() + point.y() / z};
}

QPointF NavigatorUIController::mapPreviewToNormalized(QPointF point, bool clamp) const
{
    const QSize original = zoomController.originalImageSize();
    const QPointF image = mapPreviewToImage(point);
    // Continuing that example, 1000 of 4000 gives 0.25. Without clamp, a point beside the image
    // keeps a value below 0 or above 1.
    const double x = image.x() / original.width();
    const double y = image.y() / original.height();
    if (!clamp)
        return {x, y};
    return {clampUnit(x), clampUnit(y)};
}

double NavigatorUIController::mapPreviewDistanceToNormalized(double distance, double maximum) const
{
    const QSize original = zoomController.originalImageSize();
    // The reverse of mapNormalizedDistanceToPreview: 250 at zoom 0.5 on a diagonal of 5000 gives
    // 0.1.
    const double value = distance / (zoom() * std::hypot(original.width(), original.height()));
    if (value > maximum)
        return maximum;
    // A negative value ends at 0, and so does NaN, such as 0 / 0 for an empty image, because it
    // fails both comparisons.
    return value >= 0 ? value : 0;
}

} // namespace ui::image
