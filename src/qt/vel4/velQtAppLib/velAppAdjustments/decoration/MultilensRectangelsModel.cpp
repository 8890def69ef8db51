/*
 * Holds the grids of the multilens layouts and a list model of their cells. defaultLensRectangles
 * numbers the cells layout by layout, and when its list fills the model that number is also the
 * row. A normalised point and a layout go into activateRectangleAt, which sets the rectangleActive
 * flags that activeRectangle later searches. pointValueOf and centerOf convert between a centre in
 * image coordinates and the engine's point value, using the grid from lensLayout.
 */
#include "decoration/MultilensRectangelsModel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>
#include <array>

namespace ui::filter::decoration {

namespace {
// Rows, columns, first number. Each first is the previous one plus its rows × columns: the 2 × 2
// layout starts at 10 + 4 = 14 and ends at 17, the last of the 18 cells. Only while this holds do
// the firsts agree with the index counted in defaultLensRectangles.
constexpr std::array<LensLayout, kLensLayoutCount> kLayouts{{{1, 3, 0}, {3, 1, 3}, {1, 4, 6}, {4, 1, 10}, {2, 2, 14}}};
} // namespace

LensLayout lensLayout(int layout)
{
    if (layout < 0 || layout >= kLensLayoutCount)
        return {1, 1, -1};
    return kLayouts[std::size_t(layout)];
}

QPointF LensRectangle::clampedToCell(QPointF point) const
{
    // The lower screen edge is stored as top(), so top() is the larger number here, while
    // std::clamp requires its smaller bound first.
    const double top = std::min(cellRect.top(), cellRect.bottom());
    const double bottom = std::max(cellRect.top(), cellRect.bottom());
    return {std::clamp(point.x(), cellRect.left(), cellRect.right()), std::clamp(point.y(), top, bottom)};
}

QPointF LensRectangle::pointValueOf(QPointF center) const
{
    // In the 2 × 2 layout cell 1 has column 1 and row 0, so its middle (0.75, 0.25) gives (2 -
    // 1.5, 1 - 0.5) = (0.5, 0.5).
    const LensLayout grid = lensLayout(layout);
    return {float(column() + 1) - float(center.x()) * float(grid.columns),
            float(row() + 1) - float(center.y()) * float(grid.rows)};
}

QPointF LensRectangle::centerOf(QPointF pointValue) const
{
    const LensLayout grid = lensLayout(layout);
    return {(column() + 1 - pointValue.x()) / grid.columns, (row() + 1 - pointValue.y()) / grid.rows};
}

bool LensRectangle::operator==(const LensRectangle& other) const
{
    // QPointF compares with a tolerance, so rounding noise in the centres does not make two
    // rectangles differ; scale has to match exactly.
    return index == other.index && cell == other.cell && layout == other.layout && scale == other.scale &&
           rectangleActive == other.rectangleActive &&
           QPointF(normCenterX, normCenterY) == QPointF(other.normCenterX, other.normCenterY) &&
           QPointF(centerX, centerY) == QPointF(other.centerX, other.centerY);
}

std::vector<LensRectangle> defaultLensRectangles()
{
    std::vector<LensRectangle> rectangles;
    for (int layout = 0; layout < kLensLayoutCount; ++layout) {
        const LensLayout grid = lensLayout(layout);
        for (int r = 0; r < grid.rows; ++r) {
            for (int k = 0; k < grid.columns; ++k) {
                LensRectangle lens;
                // Taken before the push_back, so it equals the position the rectangle gets in the
                // list.
                lens.index = int(rectangles.size());
                lens.cell = r * grid.columns + k;
                lens.layout = layout;
                lens.normCenterX = lens.centerX = (float(k) + 0.5f) / float(grid.columns);
                lens.normCenterY = lens.centerY = (float(r) + 0.5f) / float(grid.rows);
                lens.cellRect = QRectF(QPointF(double(k) / grid.columns, double(r + 1) / grid.rows),
                                       QPointF(double(k + 1) / grid.columns, double(r) / grid.rows));
                rectangles.push_back(lens);
            }
        }
    }
    return rectangles;
}

MultilensRectangelsModel::MultilensRectangelsModel(const std::vector<LensRectangle>& rectangles, QObject* parent)
    : AbstractListModel(parent)
{
    insertElems(0, rectangles);
    roles = {{"rectangleActive", [](const LensRectangle& r) { return QVariant(r.rectangleActive); }},
             {"centerX", [](const LensRectangle& r) { return QVariant(r.centerX); }},
             {"centerY", [](const LensRectangle& r) { return QVariant(r.centerY); }}};
}

void MultilensRectangelsModel::registerQMLProperties(QQmlEngine* engine)
{
    engine->rootContext()->setContextProperty(QStringLiteral("MultilensRectangelsModel"), this);
}

std::optional<LensRectangle> MultilensRectangelsModel::activeRectangle() const
{
    for (const LensRectangle& r : elements)
        if (r.rectangleActive)
            return r;
    return std::nullopt;
}

void MultilensRectangelsModel::activateRectangleAt(QPointF point, int layout)
{
    // Only the rows whose state changes, with that role alone: the frame a
    // row's change brings in must not hear its own activation again.
    updateElems(
        [point, layout](LensRectangle& r) {
            const LensLayout grid = lensLayout(r.layout);
            const int k = r.column(), n = r.row();
            // With layout 4 the point (0.75, 0.25) activates global row 15. At x = 0.5 it lies on
            // the border of two columns, both strict tests fail and no row stays active.
            const bool active = r.layout == layout && double(k) / grid.columns < point.x() &&
                                point.x() < double(k + 1) / grid.columns && double(n) / grid.rows < point.y() &&
                                point.y() < double(n + 1) / grid.rows;
            if (r.rectangleActive == active)
                return false;
            r.rectangleActive = active;
            return true;
        },
        {roleOf("rectangleActive")});
}

std::optional<LensRectangle> MultilensRectangelsModel::rectangleAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    return elements[std::size_t(row)];
}

} // namespace ui::filter::decoration
