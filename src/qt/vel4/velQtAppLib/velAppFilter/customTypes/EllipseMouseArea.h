#pragma once

#include "customTypes/RingMouseArea.h"

namespace ui::velControls {

// The ring mouse area for an ellipse outline: it reports the factor by which
// the ellipse would have to be scaled to pass through the pointer, and a
// double-click on the outline resets the size. The views rotate the item,
// so its coordinates are aligned with the axes; angle only turns the cursors.
class EllipseMouseArea : public RingMouseArea {
    Q_OBJECT
    Q_PROPERTY(double majorRadius READ majorRadius WRITE setMajorRadius)
    Q_PROPERTY(double minorRadius READ minorRadius WRITE setMinorRadius)
    Q_PROPERTY(double angle READ angle WRITE setAngle)

public:
    explicit EllipseMouseArea(QQuickItem* parent = nullptr);

    double majorRadius() const { return m_majorRadius; }
    void setMajorRadius(double radius);
    double minorRadius() const { return m_minorRadius; }
    void setMinorRadius(double radius);
    double angle() const { return m_angle; }
    void setAngle(double angle);

    bool contains(const QPointF& point) const override;

Q_SIGNALS:
    void resizeEllipse(double coeficient);
    void resetSize();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateResizeCursor(QPointF position) override;

private:
    QPointF fromCentre(const QPointF& point) const;

    double m_majorRadius = 0;
    double m_minorRadius = 0;
    double m_angle = 0;
};

} // namespace ui::velControls
