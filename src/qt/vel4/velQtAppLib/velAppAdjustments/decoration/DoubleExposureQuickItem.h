/*
 * Declares the item that links QML, the frame's controller and the corner handles. QML supplies
 * the image's size and the handle component, and the handles are created once the component is
 * complete. The mouse handlers share the drag state and the two press values, while the hover
 * state only affects how the frame is drawn.
 */
#pragma once

#include "decoration/CenterDecorationQuickItem.h"
#include "decoration/DecorationHandles.h"
#include "decoration/DoubleExposureController.h"

#include <QPainterPath>
#include <QQmlComponent>

namespace ui::filter::decoration {

// The second exposure's frame, turned with it, with a corner handle at each
// corner (made from the handle component; their drags size the frame).
// Dragging around the frame turns it; the frame's inside stays free for the
// centre handle and the preview below.
class DoubleExposureQuickItem : public CenterDecorationQuickItem<DoubleExposureController> {
    Q_OBJECT
    Q_PROPERTY(ui::filter::decoration::DoubleExposureController* controller READ getController WRITE setController)
    Q_PROPERTY(QQmlComponent* handle READ handle WRITE setHandle NOTIFY handleChanged)
    Q_PROPERTY(double imgHalfDiagonal READ imgHalfDiagonal WRITE setImgHalfDiagonal NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(double imgWidth READ imgWidth WRITE setImgWidth NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(double imgHeight READ imgHeight WRITE setImgHeight NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(QPointF imageShift READ getImageShift WRITE setImageShift)

public:
    // Anything but Idle makes contains() accept every point and paint() highlight the frame.
    enum DragState { Idle = 0, Rotating = 2 };
    // NearFrame covers the frame's inside too, up to slightly beyond its edge. Both hovered states
    // highlight the frame.
    enum HoverState { NotHovered = 0, NearFrame = 1, OutsideFrame = 2 };

    explicit DoubleExposureQuickItem(QQuickItem* parent = nullptr);

    DoubleExposureController* getController() const { return controller; }
    void setController(DoubleExposureController* value) { setControllerValue(value); }
    QQmlComponent* handle() const { return handleSet.component(); }
    void setHandle(QQmlComponent* value);
    double imgHalfDiagonal() const { return halfDiagonal; }
    void setImgHalfDiagonal(double value);
    double imgWidth() const { return width_; }
    void setImgWidth(double value);
    double imgHeight() const { return height_; }
    void setImgHeight(double value);
    QPointF getImageShift() const { return imageShift; }
    void setImageShift(QPointF value) { setImageShiftValue(value); }

    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter) override;
    void componentComplete() override;

    // The frame scaled by factor about the centre, turned with it.
    QPainterPath getRectanglePath(float factor) const;
    // Moves, turns and sets the cursor shape of the existing handles; it creates none.
    void invalidateHandlePositions();
    const std::vector<QQuickItem*>& handleItems() const { return handleSet.items(); }
    int dragState() const { return drag; }
    int hoverState() const { return hover; }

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
    // A cancelled gesture must clear the drag, or contains() would go on claiming every point.
    void gestureCancelled() override { drag = Idle; }

private:
    // Emits only if the value differs; field is one of the three sizes below.
    void setSize(double& field, double value);
    void updateCursor(QPointF point);

    DecorationHandles handleSet;
    // The image's measures as set from outside, separate from the item's own width() and height().
    // The frame is computed from width_ and height_.
    double halfDiagonal = 0;
    double width_ = 0;
    double height_ = 0;
    int drag = Idle;
    int hover = NotHovered;
    // The pointer's direction at the press, in whole degrees.
    int pressAngle = 0;
    // The frame's rotation at the press, to which a drag adds the pointer's turn.
    double pressRotation = 0;
};

} // namespace ui::filter::decoration
