/*
 * Declares the item through which QML shows and edits an elliptical mask area. It keeps only view
 * state: the image's half diagonal, the handles and the gesture in progress. Radii and rotation
 * stay in the controller and are read again for each paint and hit test. The private helpers are
 * shared by hover, press and paint, so a change to one affects all of them.
 */
#pragma once

#include "decoration/CenterDecorationQuickItem.h"
#include "decoration/DecorationHandles.h"
#include "decoration/EllipseDecorationController.h"

#include <QQmlComponent>
#include <vector>

namespace ui::filter::decoration {

// The inner and outer ellipse with the two axes that turn them and four
// handles on the inner one (made from the handle component).
class ElipseQuickItem : public CenterDecorationQuickItem<EllipseDecorationController> {
    Q_OBJECT
    Q_PROPERTY(QQmlComponent* handle READ handle WRITE setHandle NOTIFY handleChanged)
    Q_PROPERTY(ui::filter::decoration::EllipseDecorationController* controller READ getController WRITE setController
                   NOTIFY controllerChanged)
    Q_PROPERTY(int handleSize READ handleSize WRITE setHandleSize NOTIFY handleSizeChanged)
    Q_PROPERTY(double imgHalfDiagonal READ imgHalfDiagonal WRITE setImgHalfDiagonal NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(QPointF imageShift READ getImageShift WRITE setImageShift)

public:
    // Used for both the hovered and the dragged element; NoElement in dragElement means that no
    // drag is running.
    enum DragElementType { NoElement = 0, HorizontalAxis, VerticalAxis, InnerEllipse, OuterEllipse };
    Q_ENUM(DragElementType)

    explicit ElipseQuickItem(QQuickItem* parent = nullptr);

    QQmlComponent* handle() const { return handleSet.component(); }
    void setHandle(QQmlComponent* value);
    EllipseDecorationController* getController() const { return controller; }
    void setController(EllipseDecorationController* value);
    int handleSize() const { return handleSet.side(); }
    void setHandleSize(int value);
    double imgHalfDiagonal() const { return halfDiagonal; }
    void setImgHalfDiagonal(double value);
    QPointF getImageShift() const { return imageShift; }
    void setImageShift(QPointF value) { setImageShiftValue(value); }

    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter) override;
    void componentComplete() override;

    DragElementType hoveredElement() const { return hoverElement; }
    DragElementType draggedElement() const { return dragElement; }
    const std::vector<QQuickItem*>& handleItems() const { return handleSet.items(); }

Q_SIGNALS:
    void handleChanged(QQmlComponent* handle);
    void controllerChanged();
    void handleSizeChanged(int handleSize);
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
    // The two ends of a turned axis, in item coordinates.
    struct Axis {
        QPointF start, end;
    };
    Axis horizontalAxis() const;
    Axis verticalAxis() const;
    // The axis under the point, or NoElement, also when there is no controller.
    DragElementType axisAt(QPointF point) const;
    bool onOutline(QPointF point, LineType line) const;
    // Sets the cursor and the hovered element, and repaints only when that element changes.
    void updateHover(QPointF point);
    // Called from paint(), so the handles follow the ellipse whenever it is drawn.
    void placeHandles();

    DecorationHandles handleSet;
    // Pixels for a radius of 1; at 0 or below contains() rejects every point unless a drag is
    // running.
    double halfDiagonal = 0;
    // The pointer's direction at the press in whole degrees, from -180 to 180. Set for axis drags
    // only, like pressRotation.
    double pressAngle = 0;
    double pressRotation = 0;
    // Set by a press and cleared by release, cancel and double click.
    DragElementType dragElement = NoElement;
    DragElementType hoverElement = NoElement;
    // Chosen by the press together with dragElement and opened by the first move.
    CommandID pendingCommand = CommandID::NONE;
};

} // namespace ui::filter::decoration
