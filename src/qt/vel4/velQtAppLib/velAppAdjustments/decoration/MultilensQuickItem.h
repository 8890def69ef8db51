#pragma once

#include "decoration/CenterDecorationQuickItem.h"
#include "decoration/DecorationHandles.h"
#include "decoration/MultilensController.h"

#include <QPainterPath>
#include <QQmlComponent>

namespace ui::filter::decoration {

// The frame of the active multilens cell's sub-image about imageShift:
// its border band scales it, anywhere outside it turns it; the inside lets
// the pointer through to the centre handle. Four corner handles come from
// the handle component.
class MultilensQuickItem : public CenterDecorationQuickItem<MultilensController> {
    Q_OBJECT
    Q_PROPERTY(ui::filter::decoration::MultilensController* controller READ getController WRITE setController)
    Q_PROPERTY(QQmlComponent* handle READ handle WRITE setHandle NOTIFY handleChanged)
    Q_PROPERTY(double imgHalfDiagonal READ imgHalfDiagonal WRITE setImgHalfDiagonal NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(double imgWidth READ imgWidth WRITE setImgWidth NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(double imgHeight READ imgHeight WRITE setImgHeight NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(QPointF imageShift READ getImageShift WRITE setImageShift)

public:
    enum DragMode { NoDrag = 0, Scaling = 1, Rotating = 2 };
    enum HoverMode { NotHovering = 0, InsideFrame = 1, OutsideFrame = 2 };

    explicit MultilensQuickItem(QQuickItem* parent = nullptr);

    MultilensController* getController() const { return controller; }
    void setController(MultilensController* value) { setControllerValue(value); }
    QQmlComponent* handle() const { return handleSet.component(); }
    void setHandle(QQmlComponent* value);
    double imgHalfDiagonal() const { return halfDiagonal; }
    void setImgHalfDiagonal(double value);
    double imgWidth() const { return imageWidth; }
    void setImgWidth(double value);
    double imgHeight() const { return imageHeight; }
    void setImgHeight(double value);
    QPointF getImageShift() const { return imageShift; }
    void setImageShift(QPointF value) { setImageShiftValue(value); }

    // The view puts the sub-image's centre into imageShift.
    QPointF centerPosition() const override { return imageShift; }
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter) override;
    void componentComplete() override;

    // The frame at factor f of its size, item pixels; empty without an active cell.
    QPainterPath getRectanglePath(double f) const;
    DragMode dragging() const { return dragMode; }
    HoverMode hovering() const { return hoverMode; }
    const std::vector<QQuickItem*>& handleItems() const { return handleSet.items(); }

Q_SIGNALS:
    void handleChanged(QQmlComponent* handle);
    void imgHalfDiagonalChanged(double value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void gestureCancelled() override;

private:
    bool setImageSide(double& side, double value);
    bool insideFrame(QPointF point, double f) const { return getRectanglePath(f).contains(point); }
    bool isInBorderBand(QPointF point, double d) const;
    // Degrees, whole, of the pointer's direction from the frame's centre.
    int pointerAngle(QPointF point) const;
    void updateCursor(QPointF point);
    void invalidateHandlePositions();
    void placeHandle(QQuickItem* item, QPointF offset, float rotation);

    DecorationHandles handleSet;
    double halfDiagonal = 0;
    double imageWidth = 0;
    double imageHeight = 0;
    DragMode dragMode = NoDrag;
    HoverMode hoverMode = NotHovering;
    int pressAngle = 0;
    double pressRotation = 0;
};

} // namespace ui::filter::decoration
