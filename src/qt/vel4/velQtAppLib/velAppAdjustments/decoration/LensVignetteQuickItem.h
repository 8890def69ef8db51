#pragma once

#include "decoration/CenterDecorationQuickItem.h"
#include "decoration/LensVignetteController.h"

#include <QPainterPath>

namespace ui::filter::decoration {

// The lens vignette's rounded outline about its centre; dragging the
// outline itself resizes it.
class LensVignetteQuickItem : public CenterDecorationQuickItem<LensVignetteController> {
    Q_OBJECT
    Q_PROPERTY(ui::filter::decoration::LensVignetteController* controller READ getController WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(double imgHalfDiagonal READ imgHalfDiagonal WRITE setImgHalfDiagonal NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(double imgWidth READ imgWidth WRITE setImgWidth NOTIFY imgWidthChanged)
    Q_PROPERTY(double imgHeight READ imgHeight WRITE setImgHeight NOTIFY imgHeightChanged)
    Q_PROPERTY(QPointF imageShift READ getImageShift WRITE setImageShift)

public:
    explicit LensVignetteQuickItem(QQuickItem* parent = nullptr);

    LensVignetteController* getController() const { return controller; }
    void setController(LensVignetteController* value);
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

    // The outline scaled by factor about the centre.
    QPainterPath getRoundedPath(float factor) const;
    // Whether the point lies on the band between the outline scaled by
    // 1 - tolerance and by 1 + tolerance.
    bool isDecorationContains(QPointF point, float tolerance) const;
    bool dragging() const { return isDragging; }

Q_SIGNALS:
    void controllerChanged();
    void imgHalfDiagonalChanged(double imgHalfDiagonal);
    void imgWidthChanged();
    void imgHeightChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void gestureCancelled() override { isDragging = false; }

private:
    // The factor whose outline passes the pointer; 1 beyond the search's reach.
    float factorAt(QPointF point) const;
    void updateCursor(QPointF point);

    double halfDiagonal = 0;
    double width_ = 0;
    double height_ = 0;
    bool isDragging = false;
    bool hovered = false;
};

} // namespace ui::filter::decoration
