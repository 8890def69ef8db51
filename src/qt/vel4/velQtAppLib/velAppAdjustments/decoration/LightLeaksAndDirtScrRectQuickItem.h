/*
 * Declares a display-only item that combines the shared centre handling of its base with a
 * controller's visibility flag. The view supplies the controller, colour, image size and shift;
 * paint combines them with the centre into the rectangle.
 */
#pragma once

#include "decoration/CenterDecorationQuickItem.h"
#include "decoration/LightLeaksAndDirtScrDecorationController.h"

namespace ui::filter::decoration {

// The half-size rectangle about a texture's centre, drawn while its
// controller is visible; all input passes through it.
class LightLeaksAndDirtScrRectQuickItem : public CenterDecorationQuickItem<LightLeaksAndDirtScrDecorationController> {
    Q_OBJECT
    Q_PROPERTY(ui::filter::decoration::LightLeaksAndDirtScrDecorationController* decorationController READ
                   getController WRITE setController NOTIFY decorationControllerChanged)
    Q_PROPERTY(QColor curveColor READ curveColor WRITE setCurveColor NOTIFY curveColorChanged)
    Q_PROPERTY(double imgWidth MEMBER imgWidth)
    Q_PROPERTY(double imgHeight MEMBER imgHeight)
    Q_PROPERTY(QPointF imageShift READ getImageShift WRITE setImageShift)

public:
    explicit LightLeaksAndDirtScrRectQuickItem(QQuickItem* parent = nullptr);

    LightLeaksAndDirtScrDecorationController* getController() const { return controller; }
    void setController(LightLeaksAndDirtScrDecorationController* value);
    // The colour is the base's decorationColor under the name the view uses, so there is no second
    // copy to keep in step.
    QColor curveColor() const { return decorationColor; }
    void setCurveColor(const QColor& value);
    QPointF getImageShift() const { return imageShift; }
    void setImageShift(QPointF value) { setImageShiftValue(value); }

    // Answering false for each point keeps the item out of hit tests, so whatever lies beneath it,
    // such as the centre handle, still gets the pointer.
    bool contains(const QPointF&) const override { return false; }
    void paint(QPainter* painter) override;
    // Connects the controller's visibility signal to a repaint, so the controller should be set by
    // the time the component completes.
    void componentComplete() override;

Q_SIGNALS:
    void curveColorChanged(QColor curveColor);
    void decorationControllerChanged(ui::filter::decoration::LightLeaksAndDirtScrDecorationController* controller);

private:
    // The view writes both sizes directly through the MEMBER properties, without a setter; paint
    // reads them afresh each time.
    double imgWidth = 0;
    double imgHeight = 0;
};

} // namespace ui::filter::decoration
