/*
 * Keeps a fixed set of slots for blur points, where adding or removing a point only changes a
 * row's content. The created flag marks a slot as taken and the active flag marks it as selected.
 * Edits go through updateElem, and the arrow items look up their row with arrowAt.
 */
#include "decoration/MotionArrowsModel.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace ui::filter::decoration {

MotionArrowsModel::MotionArrowsModel(QObject* parent) : AbstractListModel(parent)
{
    // Only these four fields are offered as roles; length and angle are read in C++ through
    // arrowAt.
    roles = {{"created", [](const MotionBlurArrow& a) { return QVariant(a.created); }},
             {"active", [](const MotionBlurArrow& a) { return QVariant(a.active); }},
             {"centerX", [](const MotionBlurArrow& a) { return QVariant(a.centerX); }},
             {"centerY", [](const MotionBlurArrow& a) { return QVariant(a.centerY); }}};
    for (int row = 0; row < kArrowCount; ++row) {
        MotionBlurArrow arrow;
        // The index equals the row and has to stay so, since callers use the returned index as a
        // row.
        arrow.index = row;
        insertElem(row, arrow);
    }
}

void MotionArrowsModel::registerQMLProperties(QQmlEngine* engine)
{
    engine->rootContext()->setContextProperty(QStringLiteral("MotionArrowsModel"), this);
}

void MotionArrowsModel::deselectAllArrows()
{
    for (int row = 0; row < rowCount(); ++row)
        updateElem(row, [](MotionBlurArrow& a) { a.active = false; });
}

void MotionArrowsModel::reset()
{
    for (int row = 0; row < rowCount(); ++row)
        updateElem(row, [](MotionBlurArrow& a) {
            a.length = 0.5f;
            a.angle = 45.0f;
            a.created = false;
            a.active = false;
        });
}

int MotionArrowsModel::firstFreeArrowIndex() const
{
    // Rows are tried in order, so a freed slot is used again before later ones: with 0, 1 and 3
    // taken the result is 2.
    for (const MotionBlurArrow& a : elements)
        if (!a.created)
            return a.index;
    return -1;
}

int MotionArrowsModel::removeActiveArrow()
{
    for (int row = 0; row < rowCount(); ++row) {
        if (!elements[std::size_t(row)].active)
            continue;
        MotionBlurArrow fresh;
        // A default arrow has index 0, so the row's own must be carried over. Otherwise, after row
        // 3 was cleared, firstFreeArrowIndex would report 0 for it.
        fresh.index = elements[std::size_t(row)].index;
        updateElem(row, fresh);
        return fresh.index;
    }
    return -1;
}

std::optional<MotionBlurArrow> MotionArrowsModel::arrowAt(int row) const
{
    // The main arrow's index of -1 also ends here and yields no row.
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    return elements[std::size_t(row)];
}

} // namespace ui::filter::decoration
