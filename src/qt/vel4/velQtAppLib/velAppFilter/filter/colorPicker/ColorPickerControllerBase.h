#pragma once

#include "common/ViewController.h"
#include "image/PanTracker.h"

#include <QPointer>
#include <QPointF>

namespace ui::image {
class NavigatorUIController;
class ZoomUIController;
}

namespace ui::colorPicker {

// What every colour-picking tool shares: a left click picks at the image
// pixel under it, a left drag with Space held pans instead, and the cursor
// is the dropper (or the hand while Space is held). What a pick does is the
// derived class's applyColor.
class ColorPickerControllerBase : public ui::common::ViewController {
public:
    ColorPickerControllerBase(QPointer<ui::image::NavigatorUIController> navigator, QObject* parent);

    // The point in image pixels.
    virtual void applyColor(const QPointF& imagePoint) = 0;

    void mousePressEvent(QPointF position, QMouseEvent* event) override;
    void mouseReleaseEvent(QPointF position, QMouseEvent* event) override;
    void mouseMoveEvent(QPointF position, QMouseEvent* event) override;
    QCursor cursor() override;

protected:
    // The cursor of a sample radius in image pixels: that many view pixels at
    // the current zoom (without the preview's scale level), the radius itself
    // without a zoom.
    void setCursorRadiusFor(const ui::image::ZoomUIController* zoom, int imageRadius);

    // Screen pixels; 1 is the plain dropper.
    int cursorRadius = 1;
    ui::common::PanTracker panTracker;
    QPointer<ui::image::NavigatorUIController> navigator;
};

} // namespace ui::colorPicker
