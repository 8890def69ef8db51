#pragma once

#include "decoration/BokehDecorationController.h"
#include "decoration/CenterDecorationQuickItem.h"

#include <QLineF>

namespace ui::filter::decoration {

// The bokeh's sharp band in tilt mode: a dashed axis through the centre
// (dragged, it turns the band), the band's two edges and the transition's
// two outer edges (dragged, they widen or narrow them).
class BokehTiltQuickItem : public CenterDecorationQuickItem<BokehDecorationController> {
    Q_OBJECT
    Q_PROPERTY(ui::filter::decoration::BokehDecorationController* bokehDecorationController READ getController WRITE
                   setController)
    Q_PROPERTY(double imgHalfDiagonal READ imgHalfDiagonal WRITE setImgHalfDiagonal NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(QPointF imageShift READ getImageShift WRITE setImageShift)

public:
    enum DragElementType { NoElement = 0, TiltAxis = 1, ProtectLines = 2, TransitionLines = 3 };

    explicit BokehTiltQuickItem(QQuickItem* parent = nullptr);

    BokehDecorationController* getController() const { return controller; }
    void setController(BokehDecorationController* value) { setControllerValue(value); }
    double imgHalfDiagonal() const { return halfDiagonal; }
    void setImgHalfDiagonal(double value);
    QPointF getImageShift() const { return imageShift; }
    void setImageShift(QPointF value) { setImageShiftValue(value); }

    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter) override;

    int dragState() const { return dragElement; }
    int hoverState() const { return hoverElement; }

Q_SIGNALS:
    void imgHalfDiagonalChanged(double imgHalfDiagonal);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void gestureCancelled() override;

private:
    // A line parallel to the axis at offset pixels from it, across the item.
    QLineF bandLine(double offset) const;
    bool onAxis(QPointF point) const;
    bool onLines(QPointF point, LineType line) const;
    void updateHover(QPointF point);

    double halfDiagonal = 0;
    double pressAngle = 0;
    double pressRotation = 0;
    DragElementType dragElement = NoElement;
    DragElementType hoverElement = NoElement;
    CommandID pendingCommand = CommandID::NONE;
};

} // namespace ui::filter::decoration
