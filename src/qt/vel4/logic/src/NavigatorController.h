/*
 * Holds the sizes and the visible area behind the navigator; the derived fields are refreshed by
 * the size setters, so the getters only read them.
 */
#pragma once

#include "INavigatorController.h"

namespace vel::plugin::logic {

class NavigatorController : public INavigatorController {
public:
    std::uint32_t getScaleLevel() const override { return scaleLevel; }
    bool isNavigatorVisible() const override;
    RectF getVisibleArea() const override { return {position.x, position.y, visibleSize.width, visibleSize.height}; }
    void setImageSize(const Orv::Size& size) override;
    void setScaledImageSize(const Orv::Size& size) override;
    void setViewportSize(const Orv::Size& size) override;
    Orv::Rect getCurrentImageRect() const override;
    void setCenter(const PointF& newPosition) override;
    double getNavigatorScale() const override;
    void moveCenterBy(const PointF& delta) override;
    SizeF getNavigatorSize() const override { return navigatorSize; }

private:
    void updateNavigatorSize();
    void clampVisibleRect();
    bool clampCenter();
    void sizeChanged();

    std::uint32_t scaleLevel = 0;
    // Top left corner of the visible area in overview units, despite the setter's name;
    // clampCenter keeps it inside the overview.
    PointF position;
    SizeF visibleSize;
    SizeF navigatorSize;
    Orv::Size imageSize;
    Orv::Size scaledImageSize;
    Orv::Size viewportSize;
    // The overview size last announced, compared in setImageSize to skip repeated signals.
    SizeF lastNavigatorSize;
};

} // namespace vel::plugin::logic
