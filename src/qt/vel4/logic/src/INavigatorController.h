#pragma once

#include "orv/Geometry.h"
#include "orv/Progress.h"

#include <boost/signals2/signal.hpp>
#include <memory>

#include <cmath>
#include <cstdint>
#include <limits>

namespace vel::plugin::logic {

// The part of the image that the preview shows, and the overview (the
// image scaled so that its longest side is 150) on which it is marked.
class INavigatorController {
public:
    // Navigator coordinates; equal when every field differs by less than the
    // machine epsilon.
    struct PointF {
        double x = 0;
        double y = 0;
        bool operator==(const PointF& o) const { return near(x, o.x) && near(y, o.y); }
    };
    struct SizeF {
        double width = 0;
        double height = 0;
        bool operator==(const SizeF& o) const { return near(width, o.width) && near(height, o.height); }
    };
    struct RectF {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        bool operator==(const RectF& o) const
        {
            return near(x, o.x) && near(y, o.y) && near(width, o.width) && near(height, o.height);
        }
    };

    // The navigator wants its overview image rendered (GUI thread).
    boost::signals2::signal<void(std::shared_ptr<Orv::Progress>)> navigatorImageRequested;
    boost::signals2::signal<void(const std::shared_ptr<Orv::Progress>&)> visibleNavigatorImageRequested;
    boost::signals2::signal<void(const PointF&)> positionChanged;
    boost::signals2::signal<void(const SizeF&)> visibleSizeChanged;
    boost::signals2::signal<void(const SizeF&)> navigatorSizeChanged;
    boost::signals2::signal<void(bool)> visibilityChanged;

    virtual ~INavigatorController() = default;
    virtual void requestNavigatorImage(const std::shared_ptr<Orv::Progress>& progress)
    {
        navigatorImageRequested(progress);
    }
    // The level at which the navigator's overview is rendered.
    virtual std::uint32_t getScaleLevel() const = 0;
    virtual void requestNavigatorImageIfVisible(const std::shared_ptr<Orv::Progress>& progress)
    {
        if (isNavigatorVisible())
            visibleNavigatorImageRequested(progress);
    }
    // True when the image does not fit the preview.
    virtual bool isNavigatorVisible() const = 0;
    virtual RectF getVisibleArea() const { return {}; }
    virtual void setImageSize(const Orv::Size& size) { (void)size; }
    virtual void setScaledImageSize(const Orv::Size& size) { (void)size; }
    virtual void setViewportSize(const Orv::Size& size) { (void)size; }
    // The shown part of the image, in full-resolution pixels.
    virtual Orv::Rect getCurrentImageRect() const = 0;
    // The top-left corner of the visible area.
    virtual void setCenter(const PointF& position) { (void)position; }
    // Stretch of the rendered overview image to the overview's size.
    virtual double getNavigatorScale() const { return 1.0; }
    // A pan of the preview, in viewport pixels.
    virtual void moveCenterBy(const PointF& delta) { (void)delta; }
    virtual SizeF getNavigatorSize() const { return {}; }

private:
    static bool near(double a, double b) { return !(std::abs(a - b) >= std::numeric_limits<double>::epsilon()); }
};

} // namespace vel::plugin::logic
