#pragma once

#include "decoration/CenterDecorationQuickItem.h"
#include "decoration/MotionBlurDecorationController.h"

#include <QMetaObject>

namespace ui::filter::decoration {

// One arrow of the motion blur, from its blur point's centre to where its
// end handle sits; the handles are items of their own, so this one takes
// no pointer events.
class MotionArrowQuickItem : public CenterDecorationQuickItem<MotionBlurDecorationController> {
    Q_OBJECT
    Q_PROPERTY(ui::filter::decoration::MotionBlurDecorationController* controller READ getController WRITE
                   setController)
    Q_PROPERTY(double imgHalfDiagonal READ imgHalfDiagonal WRITE setImgHalfDiagonal NOTIFY imgHalfDiagonalChanged)
    Q_PROPERTY(double handleShiftX READ getHandleShiftX NOTIFY handleShiftChanged)
    Q_PROPERTY(double handleShiftY READ getHandleShiftY NOTIFY handleShiftChanged)
    Q_PROPERTY(int arrowIndex READ arrowIndex WRITE setArrowIndex NOTIFY arrowIndexChanged)
    Q_PROPERTY(QPointF imageShift READ getImageShift WRITE setImageShift)

public:
    enum ARROW_INDEXES { MAIN_ARROW_INDEX = -1 };
    Q_ENUM(ARROW_INDEXES)

    explicit MotionArrowQuickItem(QQuickItem* parent = nullptr);

    MotionBlurDecorationController* getController() const { return controller; }
    void setController(MotionBlurDecorationController* value);
    double imgHalfDiagonal() const { return halfDiagonal; }
    void setImgHalfDiagonal(double value);
    int arrowIndex() const { return index; }
    void setArrowIndex(int value);
    QPointF getImageShift() const { return imageShift; }
    void setImageShift(QPointF value) { setImageShiftValue(value); }

    // The end handle's offset from the arrow's centre, preview pixels.
    Q_INVOKABLE double getHandleShiftX() const { return getArrowShift().x(); }
    Q_INVOKABLE double getHandleShiftY() const { return getArrowShift().y(); }
    QPointF getArrowShift() const;

    QPointF centerPosition() const override;
    void paint(QPainter* painter) override;
    void componentComplete() override;

Q_SIGNALS:
    void imgHalfDiagonalChanged(double imgHalfDiagonal);
    void handleShiftChanged();
    void arrowIndexChanged();

private:
    double halfDiagonal = 0;
    int index = MAIN_ARROW_INDEX;
    QMetaObject::Connection rowsConnection;
};

} // namespace ui::filter::decoration
