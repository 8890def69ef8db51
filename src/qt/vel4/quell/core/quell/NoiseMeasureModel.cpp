/*
 * Holds the measurement rectangles of an image as list rows and changes them through the helpers
 * of the base model. Calls that take a row index from outside go through checked() first, while
 * loops over the model's own rows index the elements directly. Selection is a flag in each
 * element, which removal later reads.
 */
#include "quell/NoiseMeasureModel.h"

#include <QDebug>

namespace ui::quell {

bool NoiseRectInfo::operator==(const NoiseRectInfo& other) const
{
    return rect.topLeft() == other.rect.topLeft() && rect.size() == other.rect.size() &&
           uiRect.topLeft() == other.uiRect.topLeft() && uiRect.size() == other.uiRect.size() &&
           selected == other.selected;
}

NoiseMeasureModel::NoiseMeasureModel(QObject* parent) : AbstractListModel(parent)
{
    // The entries stand in the order of the Roles enum. They read uiRect, so views get preview
    // coordinates; whoever changes rect must recompute uiRect before storing the element.
    roles = {
        {"rectX", [](const NoiseRectInfo& e) { return QVariant(e.uiRect.x()); }},
        {"rectY", [](const NoiseRectInfo& e) { return QVariant(e.uiRect.y()); }},
        {"rectWidth", [](const NoiseRectInfo& e) { return QVariant(e.uiRect.width()); }},
        {"rectHeight", [](const NoiseRectInfo& e) { return QVariant(e.uiRect.height()); }},
        {"selected_role", [](const NoiseRectInfo& e) { return QVariant(e.selected); }},
    };
}

bool NoiseMeasureModel::checked(std::size_t index, const char* operation) const
{
    if (hasRow(index))
        return true;
    qWarning().noquote() << QStringLiteral("%1: no measurement rectangle %2 of %3")
                                .arg(QString::fromLatin1(operation))
                                .arg(index)
                                .arg(elements.size());
    return false;
}

void NoiseMeasureModel::appendRect(const NoiseRectInfo& info)
{
    insertElem(rowCount(), info);
}

bool NoiseMeasureModel::hasSelectedRects() const
{
    for (const NoiseRectInfo& e : elements)
        if (e.selected)
            return true;
    return false;
}

void NoiseMeasureModel::removeSelectedRects()
{
    // One row at a time, from the last, so that each removal names its own row.
    for (int row = rowCount() - 1; row >= 0; --row)
        if (elements[static_cast<std::size_t>(row)].selected)
            removeElems(row, row + 1);
}

void NoiseMeasureModel::deselectAll()
{
    updateAllElems([](NoiseRectInfo& e) { e.selected = false; });
}

void NoiseMeasureModel::selectRect(std::size_t index, bool select)
{
    if (!checked(index, "selectRect"))
        return;
    updateElem(static_cast<int>(index), [select](NoiseRectInfo& e) { e.selected = select; });
}

void NoiseMeasureModel::selectElementsByRect(const QRectF& rect, bool deselectOthers)
{
    // A row that is hit is selected in either case. A missed row is deselected with deselectOthers
    // and otherwise keeps its state, so a second selection can add to the first.
    for (int row = 0; row < rowCount(); ++row) {
        const bool hit = elements[static_cast<std::size_t>(row)].uiRect.intersects(rect);
        if (hit || deselectOthers)
            updateElem(row, [hit](NoiseRectInfo& e) { e.selected = hit; });
    }
}

void NoiseMeasureModel::setRect(std::size_t index, const NoiseRectInfo& info)
{
    if (!checked(index, "setRect"))
        return;
    updateElem(static_cast<int>(index), info);
}

void NoiseMeasureModel::assign(const std::vector<NoiseRectInfo>& infos)
{
    // The qualified name reaches the base version; an unqualified call would find this function
    // again and recurse without end.
    AbstractListModel::assign(infos);
}

} // namespace ui::quell
