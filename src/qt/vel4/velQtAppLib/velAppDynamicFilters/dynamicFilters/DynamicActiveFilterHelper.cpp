/*
 * Reads and writes single values in a two-level model: the active filter's rows are sections, and
 * each section row carries an item model of its own. Three private finders cover the ways to
 * address a value: the n-th point section, an item by name, or the first section of a type. Each
 * takes a fallback and an action that runs once the target is found. Reading actions return the
 * item's data, and writing ones hand filter row, section row and item row to the stack controller.
 */
#include "dynamicFilters/DynamicActiveFilterHelper.h"

#include "dynamicFilters/DynamicFilterListController.h"
#include "dynamicFilters/FilterModel.h"
#include "dynamicFilters/ParametersModel.h"

#include <QDebug>

namespace ui::filter::dynamicActiveFilterHelper {

namespace {

using dynamicFilter::ParametersModel;

// Roles of a filter's section rows.
constexpr int kUiTypeRole = Qt::UserRole + 1;
// Carries a pointer to the section's item model.
constexpr int kElemsModelRole = Qt::UserRole + 2;
// Roles of the items, by item type.
constexpr int kNameRole = Qt::UserRole + 1;
// The same number means different things in different item models: Qt::UserRole + 2 is the current
// value of a slider, the state of a flag, but the default of a point. Use each constant only on
// items of its own type.
constexpr int kSliderCurrentValueRole = Qt::UserRole + 2;
constexpr int kSliderDefaultValueRole = Qt::UserRole + 3;
constexpr int kBoolValueRole = Qt::UserRole + 2;
constexpr int kPointValueRole = Qt::UserRole + 1;
constexpr int kPointDefaultValueRole = Qt::UserRole + 2;
constexpr int kValueListValueRole = Qt::UserRole + 2;

const QString kSliders = QStringLiteral("Sliders");
const QString kBlurPointSelector = QStringLiteral("BlurPointSelector");
const QString kPointSelector = QStringLiteral("PointSelector");
const QString kBokehSwitcher = QStringLiteral("BokehSwitcher");
const QString kImageSelector = QStringLiteral("ImageSelector");

// Null when the section carries no such model, so callers must check.
ParametersModel* itemsOf(const QModelIndex& section)
{
    return section.data(kElemsModelRole).value<ParametersModel*>();
}

// Writes one item of the active filter; the section row is the filter's own.
template <typename Value>
bool write(DynamicFilterListController& controller, int sectionRow, int itemRow, const Value& value)
{
    // True tells that a target row was found and the value was passed on, not that the value
    // changed.
    controller.setDynamicFilterValue(controller.activeFilterIndex(), sectionRow, itemRow, QVariant::fromValue(value));
    return true;
}

// The action gets the section's row and its item model, and works on item row 0.
template <typename Controller, typename Result, typename Action>
Result performOnFilterPointValue(Controller& controller, Result fallback, int index, Action action)
{
    // The index counts point sections only. If rows 0 to 3 are Sliders, PointSelector, Sliders,
    // PointSelector, index 1 means row 3, and row 3 is what the action gets.
    const QList<QModelIndex> sections = getSectionsForActiveModelByUIType(controller, kPointSelector);
    if (sections.isEmpty()) {
        qWarning().noquote()
            << "Active filter model does not have PointSelector section. Center should not be requested.";
        return fallback;
    }
    if (index < 0 || index >= sections.size()) {
        qWarning().noquote() << QStringLiteral("Active filter model does not have PointSelector section at index: "
                                               "%1. Center should not be requested.")
                                    .arg(index);
        return fallback;
    }
    ParametersModel* items = itemsOf(sections[index]);
    return items ? action(sections[index].row(), *items) : fallback;
}

// The action gets the section's row and the index of the first item of that name.
template <typename Controller, typename Result, typename Action>
Result performOnNamedValue(Controller& controller, const QString& name, Result fallback, const QString& uiType,
                           int nameRole, Action action)
{
    // All sections of the type are searched in row order, so an item is found even if the filter
    // spreads its sliders over several sections. A name that is nowhere gives the fallback without
    // a warning.
    for (const QModelIndex& section : getSectionsForActiveModelByUIType(controller, uiType)) {
        ParametersModel* items = itemsOf(section);
        if (!items)
            continue;
        // Starting at row 0 and asking for one hit searches the whole section and stops at the
        // first item of that name.
        const QModelIndexList hits =
            items->match(items->index(0, 0), nameRole, QVariant(name), 1, Qt::MatchExactly);
        if (!hits.isEmpty())
            return action(section.row(), hits.front());
    }
    return fallback;
}

// The action gets the first section's row and its item model, and works on item row 0.
template <typename Controller, typename Result, typename Action>
Result performOnListValue(Controller& controller, const QString& uiType, Result fallback, Action action)
{
    // Later sections of the same type are ignored.
    const QList<QModelIndex> sections = getSectionsForActiveModelByUIType(controller, uiType);
    if (sections.isEmpty()) {
        qWarning().noquote() << "Active filter model does not have " + uiType + " section.";
        return fallback;
    }
    ParametersModel* items = itemsOf(sections.front());
    return items ? action(sections.front().row(), *items) : fallback;
}

} // namespace

// Callers must expect null, as the section lookup below does.
dynamicFilter::FilterModel* getActiveFilterModel(const DynamicFilterListController& controller)
{
    return controller.getFilterModel(controller.activeFilterIndex());
}

QList<QModelIndex> getSectionsForActiveModelByUIType(const DynamicFilterListController& controller,
                                                     const QString& uiType)
{
    const dynamicFilter::FilterModel* filter = getActiveFilterModel(controller);
    if (!filter) {
        qWarning().noquote() << "There is no active Filter model currently set.";
        return {};
    }
    // A hit count of -1 asks for all matches instead of the first.
    return filter->match(filter->index(0, 0), kUiTypeRole, QVariant(uiType), -1, Qt::MatchExactly);
}

QPointF getFilterPointValue(const DynamicFilterListController& controller, int index)
{
    // The fallback also fixes the result type of the finder, here QPointF. The caller cannot tell
    // it from a point that really lies at (0.5, 0.5).
    return performOnFilterPointValue(controller, QPointF(0.5, 0.5), index, [](int, const ParametersModel& items) {
        return items.index(0, 0).data(kPointValueRole).toPointF();
    });
}

bool setFilterPointValue(DynamicFilterListController& controller, const QPointF& point, int index)
{
    return performOnFilterPointValue(controller, false, index, [&controller, &point](int section, ParametersModel&) {
        return write(controller, section, 0, point);
    });
}

bool resetFilterPointValue(DynamicFilterListController& controller, int index)
{
    // The reset is an ordinary write of the item's own default, so it takes the same way through
    // the stack controller as a user's change.
    return performOnFilterPointValue(controller, false, index, [&controller](int section, ParametersModel& items) {
        return write(controller, section, 0, items.index(0, 0).data(kPointDefaultValueRole).toPointF());
    });
}

float getFilterSliderValue(const DynamicFilterListController& controller, const QString& name)
{
    // A result of 0 can mean a slider at zero or no slider of that name.
    return performOnNamedValue(controller, name, 0.0f, kSliders, kNameRole, [](int, const QModelIndex& item) {
        return item.data(kSliderCurrentValueRole).toFloat();
    });
}

bool setFilterSliderValue(DynamicFilterListController& controller, const QString& name, float value)
{
    return performOnNamedValue(controller, name, false, kSliders, kNameRole,
                               [&controller, value](int section, const QModelIndex& item) {
                                   return write(controller, section, item.row(), value);
                               });
}

bool resetFilterSliderValue(DynamicFilterListController& controller, const QString& name)
{
    return performOnNamedValue(controller, name, false, kSliders, kNameRole,
                               [&controller](int section, const QModelIndex& item) {
                                   // The default is passed on as the stored variant, without a
                                   // conversion to float.
                                   controller.setDynamicFilterValue(controller.activeFilterIndex(), section,
                                                                    item.row(), item.data(kSliderDefaultValueRole));
                                   return true;
                               });
}

bool getBlurPointValue(const DynamicFilterListController& controller, const QString& name)
{
    // False stands both for a flag that is off and for a missing one.
    return performOnNamedValue(controller, name, false, kBlurPointSelector, kNameRole,
                               [](int, const QModelIndex& item) { return item.data(kBoolValueRole).toBool(); });
}

bool setBlurPointValue(DynamicFilterListController& controller, const QString& name, bool value)
{
    return performOnNamedValue(controller, name, false, kBlurPointSelector, kNameRole,
                               [&controller, value](int section, const QModelIndex& item) {
                                   return write(controller, section, item.row(), value);
                               });
}

int getFilterSwitcherValue(const DynamicFilterListController& controller)
{
    // A missing section gives 0, the same as a first item whose value is 0.
    return performOnListValue(controller, kBokehSwitcher, 0, [](int, const ParametersModel& items) {
        return items.index(0, 0).data(kValueListValueRole).toInt();
    });
}

QString getFilterUrlValue(const DynamicFilterListController& controller)
{
    return performOnListValue(controller, kImageSelector, QString(), [](int, const ParametersModel& items) {
        return items.index(0, 0).data(kValueListValueRole).toString();
    });
}

bool setFilterUrlValue(DynamicFilterListController& controller, const QString& url)
{
    return performOnListValue(controller, kImageSelector, false, [&controller, &url](int section, ParametersModel&) {
        // The item row is fixed at 0: of an image section only the first item is ever written
        // here.
        return write(controller, section, 0, url);
    });
}

} // namespace ui::filter::dynamicActiveFilterHelper
