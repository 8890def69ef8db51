#pragma once

#include "common/AbstractListModel.h"

#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

class QQmlEngine;

namespace ui::filter::decoration {

// One of the five fixed layouts of the multilens cells: its grid and the
// global number of its first cell.
struct LensLayout {
    int rows = 1;
    int columns = 1;
    int first = 0;
};
inline constexpr int kLensLayoutCount = 5;
inline constexpr int kLensCellCount = 18;
// The layout's grid; an unknown layout has none (one cell, first -1).
LensLayout lensLayout(int layout);

// The sub-image of one cell of one layout, as its frame shows it.
struct LensRectangle {
    int index = 0; // global number, the row
    int cell = 0;
    int layout = 0;
    double minScale = 0.5;
    double maxScale = 4.0;
    float scale = 1.0f;
    // Normalised image coordinates.
    double normCenterX = 0;
    double normCenterY = 0;
    // Preview pixels once updated.
    double centerX = 0;
    double centerY = 0;
    // Normalised, built from (left, bottom) and (right, top) on the screen,
    // so that top() is the cell's lower edge.
    QRectF cellRect;
    bool rectangleActive = false;

    int row() const { return cell / lensLayout(layout).columns; }
    int column() const { return cell % lensLayout(layout).columns; }
    // The centre clamped into the cell.
    QPointF clampedToCell(QPointF point) const;
    // The engine's point value of a centre: (0.5, 0.5) the cell's middle,
    // (1, 1) its upper-left corner.
    QPointF pointValueOf(QPointF center) const;
    QPointF centerOf(QPointF pointValue) const;

    // The limits and the cell are fixed by the number and not compared.
    bool operator==(const LensRectangle& other) const;
};

// The default rectangles of every layout, in global order: each centred in its cell.
std::vector<LensRectangle> defaultLensRectangles();

// The cells of all layouts; the views show the frame of the active one.
class MultilensRectangelsModel : public ui::common::AbstractListModel<std::vector<LensRectangle>> {
    Q_OBJECT

public:
    explicit MultilensRectangelsModel(const std::vector<LensRectangle>& rectangles, QObject* parent = nullptr);

    void registerQMLProperties(QQmlEngine* engine);

    // The first active row, if any.
    std::optional<LensRectangle> activeRectangle() const;
    // The cell of the layout strictly containing the normalised point becomes
    // the active one; every other row, and every row for a point on a border, is not.
    void activateRectangleAt(QPointF point, int layout);
    std::optional<LensRectangle> rectangleAt(int row) const;
    using AbstractListModel::assign;
    using AbstractListModel::updateElem;
};

} // namespace ui::filter::decoration
