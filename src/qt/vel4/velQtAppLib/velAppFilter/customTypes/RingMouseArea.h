#pragma once

#include <QQuickItem>

namespace ui::velControls {

// A mouse area that reacts only on a band of half-width thickness along the
// circle inscribed in the item: it reports the diameter under the pointer
// while the ring is dragged and shows a resize cursor along the radius.
class RingMouseArea : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(double thickness READ thickness WRITE setThickness NOTIFY thicknessChanged)

public:
    explicit RingMouseArea(QQuickItem* parent = nullptr);

    double thickness() const { return m_thickness; }
    void setThickness(double thickness);

    bool contains(const QPointF& point) const override;

Q_SIGNALS:
    void pressed(double diameter);
    void newDiameter(double diameter);
    void released();
    void thicknessChanged(double thickness);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A grab taken away ends the drag as a release does.
    void mouseUngrabEvent() override;
    void hoverMoveEvent(QHoverEvent* event) override;
    virtual void updateResizeCursor(QPointF position);

    // Sets the cursor only when it is another shape.
    void changeCursorShape(Qt::CursorShape shape);

private:
    // The centre truncated to whole pixels.
    QPointF ringCentre() const;
    double distanceFromCentre(const QPointF& point) const;

    // Emits released() once for the press in progress.
    void endPress();

    double m_thickness = 5.0;
    bool m_pressed = false;
};

} // namespace ui::velControls
