#pragma once

#include <QList>
#include <QModelIndex>
#include <QPointF>
#include <QString>

namespace ui::dynamicFilter {
class FilterModel;
}

namespace ui::filter {
class DynamicFilterListController;
}

// Single parameters of the filter that is active in the stack, found by the
// section's UI type and, for sliders and blur-point flags, by the item's
// name. Writes go through the stack controller's setDynamicFilterValue, so
// they feed an open parameter edit and schedule an engine update. Nothing
// found: reads give the default, writes false.
namespace ui::filter::dynamicActiveFilterHelper {

dynamicFilter::FilterModel* getActiveFilterModel(const DynamicFilterListController& controller);
// The active filter's sections of that UI type, in row order.
QList<QModelIndex> getSectionsForActiveModelByUIType(const DynamicFilterListController& controller,
                                                     const QString& uiType);

// The index-th "PointSelector" section; (0.5, 0.5) when there is none.
QPointF getFilterPointValue(const DynamicFilterListController& controller, int index);
bool setFilterPointValue(DynamicFilterListController& controller, const QPointF& point, int index);
bool resetFilterPointValue(DynamicFilterListController& controller, int index);

// The first "Sliders" item of that name (exact, case-sensitive).
float getFilterSliderValue(const DynamicFilterListController& controller, const QString& name);
bool setFilterSliderValue(DynamicFilterListController& controller, const QString& name, float value);
bool resetFilterSliderValue(DynamicFilterListController& controller, const QString& name);

// The first "BlurPointSelector" flag of that name.
bool getBlurPointValue(const DynamicFilterListController& controller, const QString& name);
bool setBlurPointValue(DynamicFilterListController& controller, const QString& name, bool value);

// The first item of the first "BokehSwitcher" or "ImageSelector" section.
int getFilterSwitcherValue(const DynamicFilterListController& controller);
QString getFilterUrlValue(const DynamicFilterListController& controller);
bool setFilterUrlValue(DynamicFilterListController& controller, const QString& url);

} // namespace ui::filter::dynamicActiveFilterHelper
