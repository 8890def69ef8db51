#pragma once

#include <QList>
#include <QModelIndex>
#include <QString>

namespace ui::filter {
class DynamicFilterListController;
}

// Single items of one filter of the stack, the filter named by its position
// (0 = first), found by the section's UI type and the item's name: the
// counterpart of dynamicActiveFilterHelper for any filter. The first section
// that holds the name wins. A position without filter warns and gives 0 or
// false; a name no section holds gives 0 or false without a warning.
namespace ui::filter::dynamicFilterAccessor {

// The sections of the filter at that position whose UI type is uiType, in row order.
QList<QModelIndex> getSectionsForSpecifiedModelByUIType(const DynamicFilterListController& list, int position,
                                                        const QString& uiType);

float getFilterSliderValue(const DynamicFilterListController& list, const QString& name, int position);
// Through the stack's setDynamicFilterValue: an open parameter edit follows
// it and the engine is asked for an update.
bool setFilterSliderValue(DynamicFilterListController& list, const QString& name, int position, float value);
// Without a history step and without an engine request: what a load of
// stored corrections restores, which is rendered once when it is complete.
bool restoreFilterSliderValue(DynamicFilterListController& list, const QString& name, int position, float value);

} // namespace ui::filter::dynamicFilterAccessor
