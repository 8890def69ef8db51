/*
 * Sorts left-button mouse input into panning and picking, with the Space key deciding which. A
 * press either starts the pan tracker or maps the view position through the navigator and passes
 * the image point to the derived class's applyColor. Later moves and the release go only to the
 * tracker, so a pick is complete on the press.
 */
#include "filter/colorPicker/ColorPickerControllerBase.h"

#include "common/ColorPickerCursor.h"
#include "image/NavigatorUIController.h"
#include "image/ZoomUIController.h"

#include <QDebug>
#include <QMouseEvent>

namespace ui::colorPicker {

ColorPickerControllerBase::ColorPickerControllerBase(QPointer<ui::image::NavigatorUIController> navigator_,
                                                     QObject* parent)
    : ViewController(parent), panTracker(navigator_), navigator(navigator_)
{
}

void ColorPickerControllerBase::mousePressEvent(QPointF position, QMouseEvent* event)
{
    if (!event || !(event->buttons() & Qt::LeftButton))
        return;
    if (ui::common::isSpacePressed()) {
        panTracker.start(*event);
        return;
    }
    // Without the navigator the point cannot be placed in the image.
    if (!navigator) {
        qWarning() << "No navigator to place the picked point";
        return;
    }
    applyColor(navigator->mapPreviewToImage(position));
}

void ColorPickerControllerBase::mouseReleaseEvent(QPointF, QMouseEvent*)
{
    if (ui::common::isSpacePressed())
        panTracker.reset();
}

void ColorPickerControllerBase::mouseMoveEvent(QPointF, QMouseEvent* event)
{
    // A move event reports no button of its own, so the held ones are read from buttons().
    if (event && (event->buttons() & Qt::LeftButton) && ui::common::isSpacePressed())
        panTracker.moveTo(*event);
}

void ColorPickerControllerBase::setCursorRadiusFor(const ui::image::ZoomUIController* zoom, int imageRadius)
{
    const float factor = zoom ? zoom->zoomFactorScaled(false) : 1.0f;
    // The product is truncated to whole pixels: a radius of 3 at a zoom factor of 2.5 gives 7.
    cursorRadius = static_cast<int>(factor * static_cast<float>(imageRadius));
}

QCursor ColorPickerControllerBase::cursor()
{
    // Space is checked on each call, so the answer depends on the key's state at that moment and
    // nothing has to be stored when it changes.
    if (ui::common::isSpacePressed())
        return ui::common::panCursor(panTracker);
    return ui::common::makeColorPickerCursor(cursorRadius);
}

} // namespace ui::colorPicker
