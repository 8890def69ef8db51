/*
 * Declares a canvas item that paints a blur's circles and arms and lets the user drag them. The
 * handle component, the side length and the created handle items live in handleSet, and the
 * accessors here only forward to it. The controller and the image shift are inherited from the
 * base template. Mouse and hover overrides share the drag and hover fields, which hold State
 * values.
 */
#pragma once

#include "decoration/CenterDecorationQuickItem.h"
#include "decoration/DecorationHandles.h"
#include "decoration/ZoomAndRotateBlurDecorationController.h"

#include <QPainterPath>
#include <QQmlComponent>
#include <vector>

namespace ui::filter::decoration {

// The protected disc and the zoom's reach as two circles, with four spiral
// arms out to the rotation handles (made from the handle component).
class ZoomAndRotateBlurQuickItem : public CenterDecorationQuickItem<ZoomAndRotateBlurDecorationController> {
    Q_OBJECT
    Q_PROPERTY(QQmlComponent* handle READ handle WRITE setHandle NOTIFY handleChanged)
    Q_PROPERTY(ui::filter::decoration::ZoomAndRotateBlurDecorationController* controller READ getController WRITE
                   setController NOTIFY controllerChanged)
    Q_PROPERTY(int handleSize READ handleSize WRITE setHandleSize NOTIFY handleSizeChanged)
    Q_PROPERTY(double imgHalfDiagonal READ imgHalfDiagonal WRITE setImgHalfDiagonal NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(QPointF imageShift READ getImageShift WRITE setImageShift)

public:
    // Plain numbers on purpose of use: drag and hover are ints that take these values, and
    // dragState() returns one of them as an int.
    enum State { Idle = 0, InnerCircle = 1, OuterCircle = 2 };

    explicit ZoomAndRotateBlurQuickItem(QQuickItem* parent = nullptr);

    QQmlComponent* handle() const { return handleSet.component(); }
    void setHandle(QQmlComponent* value);
    ZoomAndRotateBlurDecorationController* getController() const { return controller; }
    void setController(ZoomAndRotateBlurDecorationController* value);
    int handleSize() const { return handleSet.side(); }
    void setHandleSize(int value);
    double imgHalfDiagonal() const { return halfDiagonal; }
    void setImgHalfDiagonal(double value);
    QPointF getImageShift() const { return imageShift; }
    // The property has no NOTIFY signal, so a QML binding that reads imageShift is not evaluated
    // again when it changes.
    void setImageShift(QPointF value) { setImageShiftValue(value); }

    // Qt Quick asks this before it delivers a mouse or hover event, so the answer decides which
    // points this item can take at all.
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter) override;
    // Runs once QML has set the initial properties; a setter can therefore run before it.
    void componentComplete() override;

    // An arm from (r0, a) to (r1, e) about c, degrees counter-clockwise on
    // the screen: an even number of quadratic pieces, one per 12 degrees.
    static QPainterPath getSpiralPath(QPointF c, double r0, double a, double r1, double e);
    const std::vector<QQuickItem*>& handleItems() const { return handleSet.items(); }
    int dragState() const { return drag; }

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
    // Ends the drag only; hover and commandId keep their values.
    void gestureCancelled() override { drag = Idle; }

private:
    bool nearCircle(QPointF point, double radius) const;
    void invalidateHandlePositions();
    void updateCursor(QPointF point);

    DecorationHandles handleSet;
    double halfDiagonal = 0;
    int drag = Idle;
    int hover = Idle;
    CommandID commandId = CommandID::NONE;
};

} // namespace ui::filter::decoration
