/*
 * Paints a plain rectangle around the controller's centre while the controller's flag is set. The
 * flag's signal, connected once the component is complete, triggers the repaint, and paint then
 * reads the flag again to decide whether to draw. The item never changes the controller.
 */
#include "decoration/LightLeaksAndDirtScrRectQuickItem.h"

#include <QPainter>

namespace ui::filter::decoration {

LightLeaksAndDirtScrRectQuickItem::LightLeaksAndDirtScrRectQuickItem(QQuickItem* parent)
    : CenterDecorationQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void LightLeaksAndDirtScrRectQuickItem::setController(LightLeaksAndDirtScrDecorationController* value)
{
    if (setControllerValue(value))
        Q_EMIT decorationControllerChanged(value);
}

void LightLeaksAndDirtScrRectQuickItem::setCurveColor(const QColor& value)
{
    if (decorationColor == value)
        return;
    decorationColor = value;
    Q_EMIT curveColorChanged(value);
}

void LightLeaksAndDirtScrRectQuickItem::componentComplete()
{
    // The base completes first. The connection is made here because the view's initial property
    // values, the controller among them, have been set by now.
    CenterDecorationQuickItem::componentComplete();
    if (controller)
        connect(controller.data(), &LightLeaksAndDirtScrDecorationController::visibleChanged, this,
                [this] { update(); });
}

void LightLeaksAndDirtScrRectQuickItem::paint(QPainter* painter)
{
    if (!hasController("LightLeaksAndDirtScrRectQuickItem"))
        return;
    if (!controller->visible()) {
        releaseResources();
        return;
    }
    // A quarter of the image each way makes the rectangle half its size. The cast drops fractions:
    // a width of 1001 gives 250, so the rectangle is 500 wide.
    const int e = static_cast<int>(static_cast<float>(imgWidth * 0.25));
    const int f = static_cast<int>(static_cast<float>(imgHeight * 0.25));
    const QPointF c = centerPosition();
    painter->setPen(QPen(QBrush(decorationColor), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRect(QRectF(c.x() - e, c.y() - f, 2.0 * e, 2.0 * f));
}

} // namespace ui::filter::decoration
