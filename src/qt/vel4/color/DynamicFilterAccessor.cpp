/*
 * Finds one row inside a filter's nested item models by section type and item name, then reads its
 * value or hands its coordinates to a setter. The section search yields the candidates,
 * onNamedItem walks them and stops at the first hit, and readNamed and writeNamed differ only in
 * the action they pass to it. Reads go straight to the item's model, while writes go back through
 * the list controller with position, section row and item row. No state is kept between calls.
 */
#include "DynamicFilterAccessor.h"

#include "dynamicFilters/DynamicFilterListController.h"
#include "dynamicFilters/FilterModel.h"

#include <QAbstractItemModel>
#include <QDebug>
#include <functional>

namespace ui::filter::dynamicFilterAccessor {

namespace {

// Roles of a filter's section rows and of a section's item rows.
constexpr int kUiTypeRole = Qt::UserRole + 1;
// Section and item roles share their numbers because they are asked of different models: UserRole
// + 2 is the item model in a section and the value in an item.
constexpr int kItemsModelRole = Qt::UserRole + 2;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kValueRole = Qt::UserRole + 2;

const QString kSliders = QStringLiteral("Sliders");

QAbstractItemModel* itemsOf(const QModelIndex& section)
{
    // Null when the role holds no object or one that is no item model; onNamedItem skips such a
    // section.
    return qobject_cast<QAbstractItemModel*>(section.data(kItemsModelRole).value<QObject*>());
}

// The first item of that name in the sections of that UI type: the action
// gets the section's row and the item's index; the fallback when none holds it.
template <typename Result>
Result onNamedItem(const DynamicFilterListController& list, int position, const QString& uiType, int matchRole,
                   const QString& name, Result fallback,
                   const std::function<Result(int sectionRow, const QModelIndex& item)>& action)
{
    for (const QModelIndex& section : getSectionsForSpecifiedModelByUIType(list, position, uiType)) {
        QAbstractItemModel* items = itemsOf(section);
        if (!items)
            continue;
        const QModelIndexList hits = items->match(items->index(0, 0), matchRole, QVariant(name), 1, Qt::MatchExactly);
        if (!hits.isEmpty())
            return action(section.row(), hits.front());
    }
    return fallback;
}

template <typename Result>
Result readNamed(const DynamicFilterListController& list, int position, const QString& uiType, int matchRole,
                 const QString& name, Result fallback)
{
    // A stored value that does not convert gives a default-constructed Result, not the fallback.
    return onNamedItem<Result>(list, position, uiType, matchRole, name, fallback,
                               [](int, const QModelIndex& item) { return item.data(kValueRole).value<Result>(); });
}

bool writeNamed(const DynamicFilterListController& list, int position, const QString& uiType, int matchRole,
                const QString& name, const std::function<void(int sectionRow, int itemRow)>& write)
{
    // True says that write was called, not that the value was accepted.
    return onNamedItem<bool>(list, position, uiType, matchRole, name, false,
                             [&write](int sectionRow, const QModelIndex& item) {
                                 write(sectionRow, item.row());
                                 return true;
                             });
}

} // namespace

QList<QModelIndex> getSectionsForSpecifiedModelByUIType(const DynamicFilterListController& list, int position,
                                                        const QString& uiType)
{
    const dynamicFilter::FilterModel* filter = list.getFilterModel(position);
    if (!filter) {
        qWarning().noquote() << "There is no active Filter model currently set.";
        return {};
    }
    // The -1 lifts the limit on hits. Empty flags mean an exact match without wrapping, so the
    // rows come in ascending order and the first section can win.
    return filter->match(filter->index(0, 0), kUiTypeRole, QVariant(uiType), -1, Qt::MatchFlags());
}

float getFilterSliderValue(const DynamicFilterListController& list, const QString& name, int position)
{
    return readNamed<float>(list, position, kSliders, kNameRole, name, 0.0f);
}

bool setFilterSliderValue(DynamicFilterListController& list, const QString& name, int position, float value)
{
    // Capturing by reference is enough, as the action runs before writeNamed returns.
    return writeNamed(list, position, kSliders, kNameRole, name, [&](int sectionRow, int itemRow) {
        list.setDynamicFilterValue(position, sectionRow, itemRow, QVariant(static_cast<double>(value)));
    });
}

bool restoreFilterSliderValue(DynamicFilterListController& list, const QString& name, int position, float value)
{
    return writeNamed(list, position, kSliders, kNameRole, name, [&](int sectionRow, int itemRow) {
        list.setFilterValue(position, sectionRow, itemRow, QVariant(static_cast<double>(value)));
    });
}

} // namespace ui::filter::dynamicFilterAccessor
