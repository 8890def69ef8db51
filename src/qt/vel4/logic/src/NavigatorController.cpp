/*
 * Keeps an overview of the image, 150 units on its longest side, and the part of it that the
 * viewport shows. The three size setters store their value and end in sizeChanged, which refits
 * the visible area, clamps it and raises the signals. setCenter and moveCenterBy shift that area,
 * and getCurrentImageRect turns it back into image pixels. The position is the top left corner of
 * the area, in overview units.
 */
#include "NavigatorController.h"

#include "vuz/Log.h"

#include <algorithm>
#include <cmath>

namespace vel::plugin::logic {

namespace {

// The double nearest to 1/150: the overview's longest side is 150.
constexpr double kNavigatorFactor = 0.006666666666666667;

// Counts how often the image can be halved before it gets smaller than the overview. For 6000x4000
// against 150x100 the ratio is 40 and log2 about 5.3, so level 5; an image smaller than the
// overview gets 0.
double levelFor(double imageWidth, double imageHeight, const INavigatorController::SizeF& navigator)
{
    return std::floor(std::max(std::log2(std::max(imageHeight / navigator.height, imageWidth / navigator.width)), 0.0));
}

} // namespace

bool NavigatorController::isNavigatorVisible() const
{
    const double rx = static_cast<double>(scaledImageSize.width) / viewportSize.width;
    const double ry = static_cast<double>(scaledImageSize.height) / viewportSize.height;
    // With both sides zero the ratio is NaN, which fails the >= 0 tests and hides the navigator.
    return rx >= 0 && ry >= 0 && (rx > 1 || ry > 1);
}

void NavigatorController::setImageSize(const Orv::Size& size)
{
    imageSize = size;
    updateNavigatorSize();
    // Announced before sizeChanged, so listeners know the new overview before they hear of an area
    // inside it.
    if (!(navigatorSize == lastNavigatorSize)) {
        lastNavigatorSize = navigatorSize;
        navigatorSizeChanged(navigatorSize);
    }
    sizeChanged();
}

void NavigatorController::setScaledImageSize(const Orv::Size& size)
{
    scaledImageSize = size;
    sizeChanged();
}

void NavigatorController::setViewportSize(const Orv::Size& size)
{
    viewportSize = size;
    sizeChanged();
}

void NavigatorController::sizeChanged()
{
    // Clamping comes first, so a visibility listener that asks for the area gets the current one.
    // The visibility is raised on each call, changed or not.
    clampVisibleRect();
    visibilityChanged(isNavigatorVisible());
}

void NavigatorController::updateNavigatorSize()
{
    const int longest = std::max(imageSize.width, imageSize.height);
    // An empty image keeps the previous overview size and level.
    if ((imageSize.width == 0 && imageSize.height == 0) || longest <= 0)
        return;
    const double f = static_cast<double>(static_cast<float>(longest)) * kNavigatorFactor;
    if (!(f > 0))
        return;
    // For 6000x4000, f is 40 and the overview 150x100. An image with a longest side under 150 is
    // scaled up.
    const double k = 1.0 / f;
    navigatorSize = {imageSize.width * k, imageSize.height * k};
    scaleLevel = static_cast<std::uint32_t>(levelFor(imageSize.width, imageSize.height, navigatorSize));
}

void NavigatorController::clampVisibleRect()
{
    const bool visible = isNavigatorVisible();
    // A 1200 wide viewport on an image scaled to 3000 shows 60 of 150 units. Zero, NaN or infinity
    // fails isnormal and falls back to the whole side.
    double a = viewportSize.width * navigatorSize.width / scaledImageSize.width;
    if (!std::isnormal(a))
        a = navigatorSize.width;
    double b = navigatorSize.height * viewportSize.height / scaledImageSize.height;
    if (!std::isnormal(b))
        b = navigatorSize.height;
    const SizeF newSize{std::min(a, navigatorSize.width), std::min(b, navigatorSize.height)};
    const bool sizeMoved = !(newSize == visibleSize);
    visibleSize = newSize;
    if (sizeMoved && visible)
        visibleSizeChanged(visibleSize);
    // clampCenter stands first so that the position is corrected even while the navigator is
    // hidden; only the signal depends on visibility.
    if (clampCenter() && visible)
        positionChanged(position);
}

bool NavigatorController::clampCenter()
{
    // The outer max lets 0 win if there is no room. With 60 of 150 units visible, x = 120 becomes
    // 90.
    const PointF clamped{std::max(std::min(position.x, navigatorSize.width - visibleSize.width), 0.0),
                         std::max(std::min(position.y, navigatorSize.height - visibleSize.height), 0.0)};
    const bool moved = !(clamped == position);
    position = clamped;
    return moved;
}

void NavigatorController::setCenter(const PointF& newPosition)
{
    position = newPosition;
    clampCenter();
    positionChanged(position);
}

void NavigatorController::moveCenterBy(const PointF& delta)
{
    if (!isNavigatorVisible())
        return;
    // The delta is in viewport pixels and is subtracted because the area moves against the drag:
    // 120 of 1200 pixels with 60 units visible shifts it 6 units left.
    position.x -= delta.x / viewportSize.width * visibleSize.width;
    position.y -= delta.y / viewportSize.height * visibleSize.height;
    clampCenter();
    positionChanged(position);
}

Orv::Rect NavigatorController::getCurrentImageRect() const
{
    // No overview yet: nothing to scale by.
    if (!(navigatorSize.width > 0 && navigatorSize.height > 0))
        return Orv::Rect();
    const double sx = imageSize.width / navigatorSize.width;
    const double sy = imageSize.height / navigatorSize.height;
    const double tx = position.x * sx;
    const double ty = position.y * sy;
    const double bx = (position.x + visibleSize.width) * sx;
    const double by = (position.y + visibleSize.height) * sy;
    const auto left = static_cast<std::int32_t>(std::round(tx));
    const auto top = static_cast<std::int32_t>(std::round(ty));
    // Corners and size are rounded apart, so the size is cut to what is left
    // of the image beyond the corner: the region never leaves the image.
    const auto width = static_cast<std::int32_t>(
        std::min<double>(imageSize.width - left, std::round(bx - tx)));
    // For a side of 101 and a region from 50.5 to 101, corner and size both round to 51; the cut
    // leaves 50.
    const auto height = static_cast<std::int32_t>(
        std::min<double>(imageSize.height - top, std::round(by - ty)));
    VUZ_TRACE("Requesting ROI in navigator tl={},{} br={},{} * scaling {},{} rounded to  tl={},{} br={},{}", tx, ty,
              bx, by, sx, sy, left, top, left + width, top + height);
    return Orv::Rect(left, top, width, height);
}

// The factor from the image at its overview level to the overview itself: 6000 at level 5 is
// 187.5, and 150 / 187.5 gives 0.8. It exceeds 1 for images smaller than the overview.
double NavigatorController::getNavigatorScale() const
{
    if (navigatorSize.width == 0 || std::isnan(navigatorSize.width) || (imageSize.width == 0 && imageSize.height == 0))
        return 1.0;
    const double level = levelFor(imageSize.width, imageSize.height, navigatorSize);
    const double s = std::pow(2.0, -level);
    return std::max(navigatorSize.width, navigatorSize.height) /
           (std::max(imageSize.width, imageSize.height) * s);
}

} // namespace vel::plugin::logic
