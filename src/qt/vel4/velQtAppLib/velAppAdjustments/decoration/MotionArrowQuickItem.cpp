/*
 * Draws one arrow and reports where its end handle belongs. The arrow index selects the source:
 * the main arrow takes its centre from the base, while the others take theirs from a row of the
 * controller's arrows model. Changes in that model, or in the filter model for the main arrow,
 * come back as handleShiftChanged, on which the view reads the handle's offset again.
 */
#include "decoration/MotionArrowQuickItem.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace ui::filter::decoration {

namespace {
constexpr const char* kName = "MotionArrowQuickItem";
constexpr double kArrowHead = 10.0;
} // namespace

MotionArrowQuickItem::MotionArrowQuickItem(QQuickItem* parent) : CenterDecorationQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void MotionArrowQuickItem::setController(MotionBlurDecorationController* value)
{
    if (!setControllerValue(value))
        return;
    // Drops the link to the former controller's rows, which would otherwise go on repainting this
    // item. With a null controller no new link is made.
    disconnect(rowsConnection);
    if (value)
        rowsConnection = connect(&value->arrowsModel(), &QAbstractItemModel::dataChanged, this,
                                 [this](const QModelIndex& first, const QModelIndex& last) {
                                     // One signal may cover a range of rows. The index is read
                                     // when the signal arrives, so a later change of arrowIndex
                                     // needs no new connection.
                                     if (index < first.row() || index > last.row())
                                         return;
                                     update();
                                     Q_EMIT handleShiftChanged();
                                 });
    update();
    Q_EMIT handleShiftChanged();
}

void MotionArrowQuickItem::setImgHalfDiagonal(double value)
{
    if (halfDiagonal == value)
        return;
    halfDiagonal = value;
    Q_EMIT imgHalfDiagonalChanged(value);
}

void MotionArrowQuickItem::setArrowIndex(int value)
{
    if (index == value)
        return;
    index = value;
    Q_EMIT arrowIndexChanged();
}

void MotionArrowQuickItem::componentComplete()
{
    CenterDecorationQuickItem::componentComplete();
    // The main arrow has no row: its values change in the filter only.
    if (controller && index == MAIN_ARROW_INDEX)
        if (auto* model = controller->activeFilterModel())
            connect(model, &QAbstractItemModel::dataChanged, this, &MotionArrowQuickItem::handleShiftChanged);
}

QPointF MotionArrowQuickItem::getArrowShift() const
{
    if (!hasController(kName))
        return {};
    // Screen y grows downwards, so the angle is mirrored to run anticlockwise. Angle 45 and length
    // 0.5 with half diagonal 600 give a reach of 0.8 * 600 / 3 = 160 and a shift of about (113,
    // -113), up and to the right.
    const double theta = (360.0 - controller->arrowAngle(index)) * std::numbers::pi / 180.0;
    // The added 0.3 keeps an arrow of length 0 at a tenth of the half diagonal, so its handle does
    // not fall onto the centre.
    const double reach = double(controller->arrowLength(index) + 0.3f) * halfDiagonal / 3.0;
    return {std::cos(theta) * reach, std::sin(theta) * reach};
}

QPointF MotionArrowQuickItem::centerPosition() const
{
    if (index == MAIN_ARROW_INDEX)
        return CenterDecorationQuickItem::centerPosition();
    const auto arrow = controller->arrowsModel().arrowAt(index);
    // Rows hold their centres in preview pixels, so only the image shift is added. An index
    // without a row falls back to the shift alone.
    return arrow ? QPointF(arrow->centerX, arrow->centerY) + imageShift : imageShift;
}

void MotionArrowQuickItem::paint(QPainter* painter)
{
    if (!hasController(kName))
        return;
    // Additional arrows are drawn only while selected; the main arrow has no such flag and skips
    // this test.
    if (index != MAIN_ARROW_INDEX) {
        const auto arrow = controller->arrowsModel().arrowAt(index);
        if (!arrow || !arrow->active)
            return;
    }
    const QPointF c = centerPosition();
    const QPointF h = getArrowShift();
    const double theta = (360.0 - controller->arrowAngle(index)) * std::numbers::pi / 180.0;
    // Ten pixels are left free at both ends, at the centre and at the end handle: a reach of 160
    // leaves a line of 140.
    const QPointF s(10.0 * std::cos(theta), 10.0 * std::sin(theta));
    const QPointF start = c + s;
    const QPointF tip = c + h - s;
    painter->setPen(makeSolidPen(decorationColor, false));
    painter->drawLine(start, tip);

    const double phi = std::atan2(h.y(), h.x());
    // Each side runs back from the tip at 30 degrees to the shaft. With both sides 10 long and 60
    // degrees between them, the head is an equilateral triangle.
    constexpr double side = std::numbers::pi / 6.0;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - kArrowHead * QPointF(std::cos(phi - side), std::sin(phi - side)));
    head.lineTo(tip - kArrowHead * QPointF(std::cos(phi + side), std::sin(phi + side)));
    head.closeSubpath();
    painter->fillPath(head, decorationColor);
}

} // namespace ui::filter::decoration
