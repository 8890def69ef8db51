/*
 * Translates between the control points of the model and a list of blend elements, in both
 * directions and in two layouts chosen by isAdvanced. Writing walks the stack and builds each
 * element from the filter's slider and the rows that carry its id. Reading finds the stack
 * position of each element, lets the base class parse the points and tags them with their filter.
 * Without a stack, reading is left to the base class and writing gives an empty list. The mask
 * array is made separately, from corrections whose stack list is already in place.
 */
#include "LocalAdjustmentsController.h"

#include "dynamicFilters/DynamicFilterListController.h"
#include "dynamicFilters/FilterModel.h"
#include "DynamicFilterAccessor.h"

#include "common/DictionaryUtils.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>

namespace ui::color {

namespace {

using controlPoint::LocalAdjustment;
namespace accessor = filter::dynamicFilterAccessor;

const QString kBaseFill = QStringLiteral("baseFill");
const char* const kType = "Type";
const char* const kBackground = "Background";
const char* const kClassicBlend = "ColorLumoBlend";

// The element's "Id" as a standard string-to-int conversion reads it:
// leading blanks and a sign allowed, trailing characters ignored.
std::optional<std::int32_t> elementId(const Orv::Dictionary& element)
{
    try {
        // stoi throws on text that does not begin with a number and on one outside the int range;
        // both end as nullopt. "12abc" gives 12.
        return static_cast<std::int32_t>(std::stoi(element.GetValueForKey("Id").AsString()));
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("ElementId is not a number. Exception handled: %1")
                                    .arg(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

// The stack position an element belongs to: the filter whose unique id it
// names (the stack of this session), else its own place in the list, which
// the writer keeps in stack order (a stored file's ids are those of another
// session); -1 when the stack has no such position.
int positionOf(const filter::DynamicFilterListController& stack, std::optional<std::int32_t> id, int index)
{
    // Zero and negative ids skip the lookup, so the cast to unsigned cannot turn -1 into a huge
    // id.
    if (id && *id > 0) {
        const int named = stack.indexOfFilterUniqueId(static_cast<std::uint64_t>(*id));
        if (named >= 0)
            return named;
    }
    // With three filters, an element of unknown id at index 2 goes to position 2, and one at index
    // 3 gets -1.
    return index < stack.filtersCount() ? index : -1;
}

} // namespace

LocalAdjustmentsController::~LocalAdjustmentsController() = default;

float LocalAdjustmentsController::backgroundOpacity(int position) const
{
    // The slider counts in percent, so 75 gives 0.75. The stack must exist here; the callers test
    // it before they loop over positions.
    return accessor::getFilterSliderValue(*filterStack(), kBaseFill, position) * 0.01f;
}

Orv::Dictionary LocalAdjustmentsController::makeBackgroundLocalAdjustment(float opacity, const std::string& id) const
{
    Orv::Dictionary geometry;
    // The advanced layout is an array whose entries name their own type, so control points can be
    // appended to it. The classic one is a single dictionary that gets its points later under
    // "Elements".
    geometry.SetValueForKey(kType, Orv::Value(isAdvanced ? kBackground : kClassicBlend));
    geometry.SetValueForKey(isAdvanced ? "MaskValue" : "BackgroundOpacity", Orv::Value(static_cast<double>(opacity)));
    Orv::Dictionary element;
    element.SetValueForKey("Corrections", Orv::Value(Orv::Dictionary()));
    if (isAdvanced) {
        Orv::ValueArray entries;
        entries.Append(Orv::Value(geometry));
        element.SetValueForKey("Geometry", Orv::Value(entries));
    } else {
        element.SetValueForKey("Geometry", Orv::Value(geometry));
    }
    element.SetValueForKey("Id", Orv::Value(id));
    return element;
}

Orv::Dictionary LocalAdjustmentsController::blendElement(int position) const
{
    // One id serves both as the element's "Id" and as the filter for the rows below, so an element
    // holds just the points of the filter it names.
    const std::uint64_t uid = filterStack()->getFilterUniqueId(position);
    Orv::Dictionary element = makeBackgroundLocalAdjustment(backgroundOpacity(position), std::to_string(uid));
    Orv::ValueArray points;
    for (const LocalAdjustment& la : model.rows())
        if (la.filterId == uid)
            points.Append(Orv::Value(LocalAdjustment::toDictionary(la, isAdvanced)));
    if (isAdvanced) {
        // The background stays the first entry and the points follow in the order of the model:
        // two points give three entries.
        Orv::ValueArray entries = element.GetValueForKey("Geometry").AsValueArray();
        for (const Orv::Value& point : points)
            entries.Append(point);
        element.SetValueForKey("Geometry", Orv::Value(entries));
    } else {
        // "Elements" is written also when the filter has no points, as an empty array.
        Orv::Dictionary geometry = element.GetValueForKey("Geometry").AsDictionary();
        geometry.SetValueForKey("Elements", Orv::Value(points));
        element.SetValueForKey("Geometry", Orv::Value(geometry));
    }
    return element;
}

Orv::ValueArray LocalAdjustmentsController::getLocalAdjustmentsParameters()
{
    Orv::ValueArray elements;
    const int count = filterStack() ? filterStack()->filtersCount() : 0;
    for (int position = 0; position < count; ++position)
        elements.Append(Orv::Value(blendElement(position)));
    return elements;
}

Orv::ValueArray LocalAdjustmentsController::backgroundLocalAdjustments() const
{
    Orv::ValueArray elements;
    if (!isAdvanced || !filterStack())
        return elements;
    for (int position = 0; position < filterStack()->filtersCount(); ++position)
        elements.Append(Orv::Value(makeBackgroundLocalAdjustment(
            backgroundOpacity(position), std::to_string(filterStack()->getFilterUniqueId(position)))));
    return elements;
}

void LocalAdjustmentsController::readLocalAdjustments(std::vector<LocalAdjustment>& out,
                                                      const Orv::ValueArray& elements,
                                                      const Orv::Dictionary& uiParams)
{
    // Without a stack there is no position to assign, so the entries go to the base as they are.
    if (!filterStack()) {
        LocalAdjustmentsFilterController::readLocalAdjustments(out, elements, uiParams);
        return;
    }
    if (isAdvanced)
        parseQLXPluginAdvancedCPs(out, elements, uiParams);
    else
        parseQLXPluginClassicCPs(out, elements, uiParams);
}

void LocalAdjustmentsController::readElementControlPoints(std::vector<LocalAdjustment>& out,
                                                          const Orv::ValueArray& entries,
                                                          const Orv::Dictionary& uiParams, int position)
{
    // Read into a list of its own, so that only this element's points are tagged and their ids can
    // be compared with those of earlier elements.
    std::vector<LocalAdjustment> read;
    LocalAdjustmentsFilterController::readLocalAdjustments(read, entries, uiParams);
    // At position -1 the points are still kept, with the filterId the base reader left in them.
    dynamicFilter::FilterModel* filter = position >= 0 ? filterStack()->getFilterModel(position) : nullptr;
    for (LocalAdjustment& la : read) {
        // The limit counts across elements, since out is shared by the calls. Testing it first
        // keeps the ids of dropped points out of the filter's set.
        if (out.size() >= controlPoint::kMaxStoredLocalAdjustments)
            return;
        // One id in two elements would break every lookup by id.
        if (std::any_of(out.begin(), out.end(), [&la](const LocalAdjustment& o) { return o.id == la.id; })) {
            qWarning() << "Skipped a second local adjustment with id" << la.id;
            continue;
        }
        // The id has to be entered in the filter's set before la is moved into out below.
        if (filter) {
            la.filterId = filter->uniqueId();
            filter->getLocalAdjustments(isAdvanced).insert(la.id);
        }
        out.push_back(std::move(la));
    }
}

// Splits the geometry of each element: background entries set the filter's slider, and the others
// are collected and read as control points.
void LocalAdjustmentsController::parseQLXPluginAdvancedCPs(std::vector<LocalAdjustment>& out,
                                                           const Orv::ValueArray& elements,
                                                           const Orv::Dictionary& uiParams)
{
    int index = 0;
    for (const Orv::Value& value : elements) {
        const Orv::Dictionary element = value.AsDictionary();
        const std::optional<std::int32_t> id = elementId(element);
        // The index advances for each element, also for one with an unreadable id, so that places
        // in the list stay in step with the stack.
        const int position = positionOf(*filterStack(), id, index++);
        Orv::ValueArray points;
        for (const Orv::Value& entry : element.GetValueForKey("Geometry").AsValueArray()) {
            const Orv::Dictionary g = entry.AsDictionary();
            if (g.GetValueForKey(kType).AsString() != kBackground) {
                points.Append(entry);
                continue;
            }
            // An element without a readable id restores no filter's opacity.
            if (!id || position < 0)
                continue;
            bool isNumber = false;
            const double opacity = g.GetValueForKey("MaskValue").AsDouble(&isNumber);
            // A value that is no number must not restore 0, and an infinite one would pass the
            // comparison below and be stored.
            if (!isNumber || !std::isfinite(opacity))
                continue;
            // The reverse of backgroundOpacity: 0.35 becomes 35 again. A slider at 35 comes back
            // within about 1e-5 of it, well inside the tolerance below, and is not rewritten.
            const float restored = static_cast<float>(opacity * 100.0);
            // The filter's own stored value is the exact one; the element's is single precision.
            if (std::abs(accessor::getFilterSliderValue(*filterStack(), kBaseFill, position) - restored) > 1e-3f)
                accessor::restoreFilterSliderValue(*filterStack(), kBaseFill, position, restored);
        }
        // Runs also for an element without a position, so its points are not lost with the
        // opacity.
        readElementControlPoints(out, points, uiParams, position);
    }
}

// Takes only the points; the filter's slider keeps its value in this layout.
void LocalAdjustmentsController::parseQLXPluginClassicCPs(std::vector<LocalAdjustment>& out,
                                                          const Orv::ValueArray& elements,
                                                          const Orv::Dictionary& uiParams)
{
    int index = 0;
    for (const Orv::Value& value : elements) {
        const Orv::Dictionary element = value.AsDictionary();
        const int position = positionOf(*filterStack(), elementId(element), index++);
        const Orv::ValueArray points =
            element.GetValueForKey("Geometry").AsDictionary().GetValueForKey("Elements").AsValueArray();
        readElementControlPoints(out, points, uiParams, position);
    }
}

// Needs the stack list under dynamicFilterKey to be there already and in stack order, because the
// active filter's position is used as an index into it.
void LocalAdjustmentsController::addRasterizationMaskArray(Orv::Dictionary& corrections,
                                                           const Orv::Dictionary& laState,
                                                           const std::string& dynamicFilterKey,
                                                           const Orv::Dictionary&)
{
    const Orv::ValueArray stack = corrections.GetValueForKey(dynamicFilterKey).AsValueArray();
    const int active = filterStack() ? filterStack()->activeFilterIndex() : -1;
    // Leaves before the key is set, so whatever corrections holds under it stays.
    if (active < 0 || static_cast<std::size_t>(active) >= stack.Count())
        return;
    std::set<std::int32_t> inked;
    for (const Orv::Value& value : laState.GetValueForKey("CPsInfo").AsValueArray()) {
        const Orv::Dictionary info = value.AsDictionary();
        bool isNumber = false;
        const std::int32_t id = info.GetValueForKey("Id").AsInt(&isNumber);
        // A disabled point does not count, even when it is inked.
        if (isNumber && info.GetValueForKey("Inking").AsBool() && !info.GetValueForKey("Disabled").AsBool())
            inked.insert(id);
    }
    Orv::ValueArray masks;
    if (!inked.empty() || effectOverlayEnabled) {
        // With the overlay alone no point is inked, and none may be disabled for it.
        if (!inked.empty())
            vel::plugin::common::updateFilterDisableWithInking(corrections, active, inked);
        const Orv::Dictionary entry = stack.GetValueAtIndex(static_cast<std::size_t>(active)).AsDictionary();
        const std::vector<std::string> keys = entry.GetKeys();
        // The filter's own dictionary lies under the first key of its entry, whatever that key is
        // called.
        if (!keys.empty()) {
            const Orv::ValueArray index =
                entry.GetValueForKey(keys.front()).AsDictionary().GetValueForKey("LAIndex").AsValueArray();
            if (index.Count() > 0)
                masks.Append(index.GetValueAtIndex(0));
        }
    }
    // Set also when empty: an empty array tells that the active filter needs no mask.
    corrections.SetValueForKey("RasterizationMaskArray", Orv::Value(masks));
}

} // namespace ui::color
