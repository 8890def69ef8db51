/*
 * Searches, edits and reshapes correction documents, in which local adjustments are list elements,
 * groups are id lists in the UI state, and filter entries refer to adjustments by id. The marker
 * "LocalParamsAPIVersion" selects between two layouts, and a missing marker means the older one.
 * prepareCorrectionsForEngine runs the main path: it folds group members into their main element,
 * trims luminosity masks and then settles which ids the filters use. These steps work on copies
 * and leave their input alone. Functions that take engine dictionaries convert to JSON, edit there
 * and convert back.
 */
#include "common/DictionaryUtils.h"

#include <vuz/Log.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace vel::plugin::common {

// In this table the key is the name of a member inside the geometry object. In the next one it is
// the text of the geometry's "Type".
const std::array<GeometryKind, 2> kControlPointGeometryKinds{{
    {"Control Point ", "PositiveControlPoints", "ControlPointNextInd"},
    {"Control Line ", "PositiveControlLines", "ControlLineNextInd"},
}};

// Polygons and luminosity masks keep no next index of their own.
const std::array<GeometryKind, 4> kLocalAdjustmentGeometryKinds{{
    {"Control Point ", "RadialGradient", "ControlPointNextInd"},
    {"Control Line ", "AxialGradient", "ControlLineNextInd"},
    {"Control Polygon ", "Polygon", ""},
    {"Luminosity Mask ", "LuminosityMask", ""},
}};

namespace {

// Null, {} and [] count as empty; an empty string or 0 does not.
bool isEmptyContainer(const Json& value)
{
    return value.is_null() || (value.is_structured() && value.empty());
}

bool isV2Corrections(const Json& corrections)
{
    if (!corrections.is_object())
        return false;
    const auto it = corrections.find("LocalParamsAPIVersion");
    return it != corrections.end() && *it == "V2";
}

} // namespace

// ---- Lookups ---------------------------------------------------------------

namespace detail {

// An "Id" of another type makes get throw, so this fits lists whose ids are numbers. hasTextId is
// the counterpart for text ids and throws on a number.
bool hasIntId(const Json& candidate, std::int32_t id)
{
    return candidate.is_object() && candidate.contains("Id") && candidate.at("Id").get<std::int32_t>() == id;
}

bool hasTextId(const Json& candidate, const std::string& id)
{
    return candidate.is_object() && candidate.contains("Id") && candidate.at("Id").get<std::string>() == id;
}

// Has no guards: a candidate that is no object or lacks "Id" throws instead of being passed over.
bool hasTextIdStrict(const Json& candidate, const std::string& id)
{
    return candidate.at("Id").get<std::string>() == id;
}

// Compares JSON values without converting them, so the number 5 does not match "5" and nothing is
// thrown for it.
bool hasIdValue(const Json& candidate, const std::string& id)
{
    return candidate.is_object() && candidate.contains("Id") && candidate.at("Id") == id;
}

bool hasUiParamsId(const Json& candidate, const std::string& id)
{
    if (!candidate.is_object() || !candidate.contains("UIParams"))
        return false;
    const Json& ui = candidate.at("UIParams");
    return ui.is_object() && ui.contains("Id") && ui.at("Id") == id;
}

// True for a blend element that carries the point among its "Geometry" / "Elements", where the id
// sits in each element's "UIParams".
bool holdsMainControlPoint(const Json& candidate, const std::string& id)
{
    if (!candidate.is_object() || !candidate.contains("Geometry"))
        return false;
    const Json& geometry = candidate.at("Geometry");
    if (!geometry.is_object() || !geometry.contains("Elements"))
        return false;
    const Json& elements = geometry.at("Elements");
    return findByUiParamsId(elements, id) != elements.end();
}

} // namespace detail

// Gives the table's end, not null, when nothing matches, so callers compare with the end of the
// same table. If an object has several of the keys, the earlier row wins.
const GeometryKind* findGeometryKindByKey(GeometryKindTable table, const Json& value)
{
    const GeometryKind* end = table.data() + table.size();
    if (!value.is_object())
        return end;
    return std::find_if(table.data(), end, [&value](const GeometryKind& row) { return value.contains(row.key); });
}

const GeometryKind* findGeometryKindByType(GeometryKindTable table, const Json& geometry)
{
    const GeometryKind* end = table.data() + table.size();
    // The type is read from the second item of the geometry array. A shorter array or a missing
    // "Type" throws, which is why getCpGeometry checks the size first.
    for (const GeometryKind* row = table.data(); row != end; ++row)
        if (geometry.at(1).at("Type") == row->key)
            return row;
    return end;
}

bool adjustEachFilterEntry(Json& filterList, Json& localParameters, bool isV2)
{
    for (Json& candidate : filterList) {
        if (isEmptyContainer(candidate))
            continue;
        // Only the first member of an entry is handed on, which in this JSON type is the one with
        // the smallest key. A refusal ends the walk, and entries adjusted before it keep their
        // changes.
        auto first = candidate.begin();
        const std::string filterKey = first.key();
        if (!adjustQLXFilterAndLocalParams(filterKey, first.value(), localParameters, isV2))
            return false;
    }
    return true;
}

std::deque<std::int32_t> collectIntValues(const Orv::ValueArray& values)
{
    std::deque<std::int32_t> result;
    for (const Orv::Value& value : values)
        result.push_back(value.AsInt());
    return result;
}

KeyPath& KeyPath::appendKey(std::string segment)
{
    m_segments.push_back(std::move(segment));
    return *this;
}

KeyPath& KeyPath::appendIndex(std::uint64_t index)
{
    // Kept as text because a JSON pointer resolves "1" as position 1 in an array and as the member
    // "1" in an object.
    m_segments.push_back(std::to_string(index));
    return *this;
}

Json::json_pointer KeyPath::toPointer() const
{
    Json::json_pointer pointer;
    // Appending one token at a time keeps a key that contains a slash as a single step.
    for (const std::string& segment : m_segments)
        pointer /= segment;
    return pointer;
}

KeyPath withKey(const KeyPath& path, std::string segment)
{
    // Extends a copy, so one base path can serve for several longer ones.
    KeyPath copy = path;
    copy.appendKey(std::move(segment));
    return copy;
}

KeyPath withIndex(const KeyPath& path, std::uint64_t index)
{
    KeyPath copy = path;
    copy.appendIndex(index);
    return copy;
}

// ---- Local-parameter utilities ---------------------------------------------

std::set<std::string> getCpIdsInEnabledFilters(const Json& filterStack, std::uint64_t activeIndex, bool isV2)
{
    std::set<std::string> result;
    try {
        // An index past the end of the stack means no active filters and gives an empty set,
        // without an error line.
        if (!filterStack.is_array() || activeIndex >= filterStack.size())
            return result;
        const char* listKey = isV2 ? "LocalParametersIdV2" : "LocalParametersId";
        for (const Json& params : filterStack.at(activeIndex)) {
            // A filter counts as enabled only with an explicit "DisableFilter" of false; without
            // the flag it is skipped like a disabled one.
            if (!params.is_object() || !params.contains("DisableFilter") || params.at("DisableFilter").get<bool>()
                || !params.contains(listKey))
                continue;
            for (const Json& id : params.at(listKey))
                result.insert(id.get<std::string>());
        }
    } catch (const std::exception& e) {
        // Ids gathered before the failure are dropped, so the caller gets a full set or none.
        VUZ_ERROR("Failed to receive CP Ids in enabled filters: {}", e.what());
        return {};
    }
    return result;
}

std::set<std::string> getEnabledLocalParametersIds(const Json& localParameters)
{
    std::set<std::string> result;
    for (const Json& element : localParameters) {
        if (!element.is_object() || !element.contains("Id") || !element.at("Id").is_string())
            continue;
        // Elements with "Options" carry the flag there. For the others it sits in the second
        // geometry item, at /Geometry/1/Disabled.
        const KeyPath flagPath = element.contains("Options") ? KeyPath({"Options", "Disabled"})
                                                              : withKey(withIndex(KeyPath({"Geometry"}), 1), "Disabled");
        const Json::json_pointer pointer = flagPath.toPointer();
        // The pointer test comes first because a path that leads nowhere means enabled. A flag
        // that is not a boolean throws, and getEnabledCPIds catches that.
        const bool disabled = element.contains(pointer) && element.at(pointer).get<bool>();
        if (!disabled)
            result.insert(element.at("Id").get<std::string>());
    }
    return result;
}

const Json& findElementById(const Json& collection, std::int32_t id)
{
    const auto it = findByIntId(collection, id);
    // The result is a reference into the collection, so there is no way to report a miss except by
    // throwing.
    if (it == collection.end())
        throw std::logic_error("Failed to find control point id" + std::to_string(id) + " in json!");
    return *it;
}

std::map<std::int32_t, std::int32_t> mapCpIdsToGroups(const Json& groups)
{
    std::map<std::int32_t, std::int32_t> result;
    for (const Json& group : groups) {
        // Turns the groups round: [{"3": [3, 4]}] gives 3 -> 3 and 4 -> 3. A group that is no
        // object of integer lists throws, as does a key that is no number. An id listed twice
        // belongs to the group read last.
        const auto members = group.get<std::map<std::string, std::vector<std::int32_t>>>();
        for (const auto& [key, ids] : members)
            for (std::int32_t id : ids)
                result[id] = std::stoi(key);
    }
    return result;
}

void eraseIds(const std::vector<std::string>& ids, Json& array)
{
    if (!array.is_array()) {
        VUZ_ERROR("Can not erase ids from arr: arr is not array!");
        return;
    }
    for (const std::string& id : ids) {
        // Removes the first match for each id and ignores ids that are not there. Only text
        // entries are compared, so a numeric 5 survives the id "5".
        const auto it = std::find_if(array.begin(), array.end(), [&id](const Json& v) { return v.is_string() && v == id; });
        if (it != array.end())
            array.erase(it);
    }
}

void eraseIdsFromFilters(const std::vector<std::string>& ids, Json& corrections, const std::string& dynamicFilterKey)
{
    if (!corrections.is_object() || !corrections.contains(dynamicFilterKey))
        return;
    // Each entry maps filter names to parameter objects, so the inner loop runs over the values of
    // that object.
    for (Json& entry : corrections.at(dynamicFilterKey))
        for (Json& params : entry)
            if (params.is_object() && params.contains("LocalParametersId"))
                eraseIds(ids, params.at("LocalParametersId"));
}

void resetLocalParameterOpacity(Json& element)
{
    // This creates a missing "Geometry" as null, which the write to "BackgroundOpacity" below then
    // turns into an object.
    Json& geometry = element["Geometry"];
    if (geometry.is_array()) {
        for (Json& item : geometry) {
            // In the array layout the background is an item of its own and gets mask value 0,
            // while the shapes get 1. The object layout says the same with "BackgroundOpacity" and
            // "Opacity".
            const bool background = item.is_object() && item.contains("Type") && item.at("Type") == "Background";
            item["MaskValue"] = background ? 0 : 1;
        }
        return;
    }
    geometry["BackgroundOpacity"] = 0;
    if (geometry.contains("Elements"))
        for (Json& e : geometry.at("Elements"))
            e["Opacity"] = 1;
}

namespace {

// Edits, in the local parameters of the version in use, the element at that
// position as JSON; a position out of range changes nothing.
void editLocalParametersElement(Orv::Dictionary& corrections, std::int32_t index,
                                const std::function<void(Json& element, bool isV2)>& edit)
{
    const Orv::Value version = corrections.GetValueForKey("LocalParamsAPIVersion");
    const bool isV2 = (version.IsValid() ? version.AsString() : std::string("V1")) == "V2";
    const std::string key = isV2 ? "LocalParametersV2" : "LocalParameters";
    Orv::ValueArray array = corrections.GetValueForKey(key).AsValueArray();
    // The sign is tested before the cast, which would turn -1 into a huge position.
    if (index < 0 || static_cast<std::size_t>(index) >= array.Count())
        return;
    Json element = ValueToJson(array.GetValueAtIndex(static_cast<std::size_t>(index)));
    edit(element, isV2);
    // The edit was made on a JSON copy, so it must be written back here. The way through text also
    // applies ValueFromJson's depth limit and brings non-negative whole numbers back as unsigned
    // values.
    array.SetValueAtIndex(static_cast<std::size_t>(index), Orv::Value(ValueFromJson(element.dump()).AsDictionary()));
    corrections.SetValueForKey(key, Orv::Value(array));
}

Json& controlPointsOf(Json& element, bool isV2)
{
    // In V2 the geometry itself is the list of shapes; before that the list is its "Elements"
    // member.
    return isV2 ? element["Geometry"] : element["Geometry"]["Elements"];
}

} // namespace

void updateLocalParametersWithInking(Orv::Dictionary& corrections, std::int32_t index,
                                     const std::set<std::int32_t>& inkedIds)
{
    editLocalParametersElement(corrections, index, [&inkedIds](Json& element, bool isV2) {
        // Opacity is first set to full for every shape and to zero for the background; then the
        // shapes without inking are disabled. updateFilterDisableWithInking does only the second
        // step and keeps the opacities.
        resetLocalParameterOpacity(element);
        updateDisableWithInking(controlPointsOf(element, isV2), inkedIds);
    });
}

void updateFilterDisableWithInking(Orv::Dictionary& corrections, std::int32_t position,
                                   const std::set<std::int32_t>& inkedIds)
{
    editLocalParametersElement(corrections, position, [&inkedIds](Json& element, bool isV2) {
        updateDisableWithInking(controlPointsOf(element, isV2), inkedIds);
    });
}

std::vector<std::uint8_t> byteArrayToVector(const Orv::ByteArray& bytes)
{
    return std::vector<std::uint8_t>(bytes.Bytes(), bytes.Bytes() + bytes.Count());
}

std::vector<std::uint8_t> valueToByteVector(const Orv::Value& value)
{
    // Both forms are needed because a byte array that has been through JSON comes back as an array
    // of numbers.
    if (value.GetType() == Orv::Value::kByteArray)
        return byteArrayToVector(value.AsByteArray());
    if (value.GetType() != Orv::Value::kValueArray)
        return {};
    std::vector<std::uint8_t> result;
    for (const Orv::Value& entry : value.AsValueArray()) {
        bool ok = false;
        const std::int32_t v = entry.AsInt(&ok);
        // One entry that is no integer empties the whole result, so callers do not get shortened
        // data.
        if (!ok)
            return {};
        // Keeps the low eight bits: 256 becomes 0 and -1 becomes 255.
        result.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    return result;
}

// ---- Preparation for the engine -----------------------------------------------

Json groupCpsInDictionary(const Json& corrections, const std::string& dynamicFilterKey)
{
    if (!corrections.is_object() || !corrections.contains("LocalParameters"))
        return corrections;
    const Json& lp = corrections.at("LocalParameters");
    if (!lp.is_array() || lp.empty())
        return corrections;
    try {
        // The first element alone decides the layout for the whole list: a "ColorLumoBlend"
        // geometry means that the control points sit inside blend elements, otherwise each point
        // is an element of its own.
        const Json& first = lp.at(0);
        if (first.is_object() && first.contains("Geometry")) {
            const Json& geometry = first.at("Geometry");
            if (geometry.is_object() && geometry.contains("Type") && geometry.at("Type") == "ColorLumoBlend")
                return groupCpsInDictionaryQLX(corrections);
        }
        return groupCpsInDictionaryCommon(corrections, dynamicFilterKey);
    } catch (const std::exception& e) {
        // The helpers change their own copy, so after an exception the input can be returned as it
        // came in.
        VUZ_ERROR("Failed to group CPs in dictionary: {}", e.what());
        return corrections;
    }
}

namespace {

// The local-adjustment state: "UIParams", or its "LAv1" member.
Json& groupingState(Json& result)
{
    // Returns a reference into the result, so a "Groups" list added by the caller lands in the
    // document. A missing "UIParams" is created as null and becomes an object with that first
    // write.
    Json& ui = result["UIParams"];
    if (ui.is_object() && ui.contains("LAv1"))
        return ui.at("LAv1");
    return ui;
}

} // namespace

// Folds each group into its main element. With the group {"1": [1, 2]}, the first shape of element
// 2 is appended to the shape list of element 1, element 2 is removed, and its id is struck from
// the masks and filters. A missing main or member element, or a member list that is no array,
// gives back the untouched input.
Json groupCpsInDictionaryCommon(const Json& corrections, const std::string& dynamicFilterKey)
{
    Json result = corrections;
    Json& lp = result.at("LocalParameters");
    Json& state = groupingState(result);
    if (!state.contains("Groups"))
        state["Groups"] = Json::array();
    std::vector<std::string> removed;

    for (const Json& group : state.at("Groups")) {
        if (!group.is_object())
            continue;
        for (const auto& [key, members] : group.items()) {
            if (!members.is_array()) {
                VUZ_ERROR("value for key {} is not array: {}", key, members.dump());
                return corrections;
            }
            // Group keys are texts like the ids in "LocalParameters", so they are compared
            // directly; the numeric member ids are turned into text first.
            if (findByIdValue(lp, key) == lp.end()) {
                VUZ_ERROR("can not find main control point for {}", key);
                return corrections;
            }
            // value() returns a copy, so this geometry stays valid while elements are erased from
            // the list below.
            const Json& mainGeometry = findByIdValue(lp, key)->value("Geometry", Json());
            const auto kind = findGeometryKindByKey(kControlPointGeometryKinds, mainGeometry);
            // A main element that has neither control points nor control lines leaves its group
            // unmerged.
            if (kind == kControlPointGeometryKinds.end())
                continue;
            for (const Json& memberId : members) {
                const std::string text = std::to_string(memberId.get<std::int32_t>());
                // The main element may be listed as its own member and must not be merged into
                // itself and erased.
                if (text == key)
                    continue;
                auto member = findByIdValue(lp, text);
                if (member == lp.end()) {
                    VUZ_ERROR("can not find local correction for {}", text);
                    return corrections;
                }
                const Json* geometry = member->contains("Geometry") ? &member->at("Geometry") : nullptr;
                if (!geometry || !geometry->is_object() || !geometry->contains(kind->key)) {
                    VUZ_WARN("Wrong geometry type for {}", text);
                    // A member of another kind than its main element stays in the list as a
                    // separate adjustment, and its id stays in use.
                    continue;
                }
                const Json& list = geometry->at(kind->key);
                if (!list.is_array() || list.empty())
                    continue;
                // Must be a copy, because the list belongs to the member that is erased next.
                const Json shape = list.at(0);
                removed.push_back(text);
                lp.erase(member);
                // Erasing moves the later elements forward and makes iterators stale, so the main
                // element is looked up again. If it stood at position 3 and the member at 1, it is
                // now at 2.
                findByIdValue(lp, key)->at("Geometry")[kind->key].push_back(shape);
            }
        }
    }
    // Ids of merged elements must go from here and from the filters, or they would refer to
    // elements that are gone.
    if (result.contains("RasterizationMaskArray"))
        eraseIds(removed, result.at("RasterizationMaskArray"));
    eraseIdsFromFilters(removed, result, dynamicFilterKey);
    return result;
}

// The same merge for blend elements. Main point and members are all in the "Elements" of one
// blend, so shapes move within that list and the blend itself stays. No element leaves
// "LocalParameters", and the mask and filter lists are therefore not touched.
Json groupCpsInDictionaryQLX(const Json& corrections)
{
    Json result = corrections;
    Json& lp = result.at("LocalParameters");
    Json& state = groupingState(result);
    if (!state.contains("Groups"))
        state["Groups"] = Json::array();

    for (const Json& group : state.at("Groups")) {
        if (!group.is_object())
            continue;
        for (const auto& [key, members] : group.items()) {
            if (!members.is_array()) {
                VUZ_ERROR("value for key {} is not array: {}", key, members.dump());
                return corrections;
            }
            const auto blend = findMainControlPoint(lp, key);
            if (blend == lp.end()) {
                VUZ_ERROR("can not find main control point for {}", key);
                return corrections;
            }
            // This reference stays valid through the loop, since only the inner list shrinks and
            // "LocalParameters" keeps its size.
            Json& elements = blend->at("Geometry").at("Elements");
            const auto kind = findGeometryKindByKey(kControlPointGeometryKinds, *findByUiParamsId(elements, key));
            if (kind == kControlPointGeometryKinds.end())
                continue;
            for (const Json& memberId : members) {
                const std::string text = std::to_string(memberId.get<std::int32_t>());
                if (text == key)
                    continue;
                auto member = findByUiParamsId(elements, text);
                if (member == elements.end()) {
                    VUZ_ERROR("can not find local correction for {}", text);
                    return corrections;
                }
                if (!member->is_object() || !member->contains(kind->key)) {
                    VUZ_WARN("Wrong geometry type for {}", text);
                    continue;
                }
                const Json& list = member->at(kind->key);
                if (!list.is_array() || list.empty())
                    continue;
                // Copied before the erase for the same reason as in the common variant; the main
                // point is then searched afresh, as it may have moved.
                const Json shape = list.at(0);
                elements.erase(member);
                (*findByUiParamsId(elements, key))[kind->key].push_back(shape);
            }
        }
    }
    return result;
}

Json adjustLuminosityMaskElements(const Json& corrections)
{
    if (!corrections.is_object() || !corrections.contains("LocalParametersV2"))
        return corrections;
    Json result = corrections;
    for (Json& element : result.at("LocalParametersV2")) {
        // Objects without a geometry are passed over; an element that is no object throws at the
        // next access.
        if (element.is_object() && !element.contains("Geometry"))
            continue;
        for (Json& geometry : element.at("Geometry"))
            if (geometry.is_object() && geometry.contains("Center") && geometry.contains("Type")
                && geometry.at("Type") == "LuminosityMask")
                geometry.erase("Center");
    }
    return result;
}

Json resolveLocalAdjustmentIndices(const Json& corrections, const std::string& dynamicFilterKey, bool isV2)
{
    if (!corrections.is_object() || (!corrections.contains("LocalParameters") && !corrections.contains("LocalParametersV2")))
        return corrections;
    Json result = corrections;
    if (!result.contains(dynamicFilterKey))
        return result;
    for (Json& entry : result.at(dynamicFilterKey)) {
        for (Json& params : entry) {
            // Parameters with neither key are left whole, so their "baseFill" stays as well.
            if (!params.is_object() || (!params.contains("LocalParametersIdV2") && !params.contains("LAIndex")))
                continue;
            // "LAIndex" wins over the V2 list. With "LAIndex" [0] and "LocalParametersIdV2" ["7"],
            // "LocalParametersId" becomes [0]. Outside V2, a V2 list alone is dropped and the
            // existing "LocalParametersId" is kept.
            const char* source = params.contains("LAIndex") ? "LAIndex" : (isV2 ? "LocalParametersIdV2" : nullptr);
            if (source)
                params["LocalParametersId"] = Json(params.at(source));
            // Erased only after the chosen source has been copied, since it is one of these keys.
            for (const char* key : {"LocalParametersIdV2", "LAIndex", "baseFill"})
                params.erase(key);
        }
    }
    return result;
}

Json prepareCorrectionsForEngine(const Json& corrections, const std::string& dynamicFilterKey)
{
    // Grouping has to come first: it strikes merged ids from "LocalParametersId", which the last
    // step may replace with other content.
    Json grouped = groupCpsInDictionary(corrections, dynamicFilterKey);
    grouped = adjustLuminosityMaskElements(grouped);
    return resolveLocalAdjustmentIndices(grouped, dynamicFilterKey, isV2Corrections(grouped));
}

// ---- Local-adjustment queries ---------------------------------------------------

std::set<std::string> getEnabledCPIds(const Json& corrections, const Json& filterState, const std::string& dynamicFilterKey)
{
    try {
        if (!corrections.is_object()
            || (!corrections.contains("LocalParameters") && !corrections.contains("LocalParametersV2"))
            || (!dynamicFilterKey.empty() && !corrections.contains(dynamicFilterKey))) {
            VUZ_TRACE("Dictionary do not have LOCAL_PARAMETERS_KEY or dynamicFilterKey {}", dynamicFilterKey);
            return {};
        }
        // The version chooses the element list here and the id list inside the filters below, so
        // both sides speak of the same elements.
        const bool isV2 = corrections.value("LocalParamsAPIVersion", std::string("V1")) == "V2";
        const char* listKey = isV2 ? "LocalParametersV2" : "LocalParameters";
        const std::set<std::string> ids =
            corrections.contains(listKey) ? getEnabledLocalParametersIds(corrections.at(listKey)) : std::set<std::string>();
        // An empty filter key asks for the enabled elements regardless of filters.
        if (dynamicFilterKey.empty())
            return ids;
        if (!filterState.is_object() || !filterState.contains("DynamicFilterActiveIndex"))
            return {};
        // Read as signed so that a negative index is seen as no active entry and not as a huge
        // position.
        const std::int64_t index = filterState.at("DynamicFilterActiveIndex").get<std::int64_t>();
        if (index < 0)
            return {};
        const std::set<std::string> inFilter =
            getCpIdsInEnabledFilters(corrections.at(dynamicFilterKey), static_cast<std::uint64_t>(index), isV2);
        std::set<std::string> result;
        // Both inputs must be sorted alike, which two sets of strings are. Enabled {1, 2, 3} and
        // filter ids {2, 3, 9} give {2, 3}.
        std::set_intersection(ids.begin(), ids.end(), inFilter.begin(), inFilter.end(), std::inserter(result, result.end()));
        return result;
    } catch (const std::exception& e) {
        VUZ_ERROR("Failed to receive enabled CP ids: {}", e.what());
        return {};
    }
}

std::unordered_map<std::int32_t, std::vector<std::int32_t>> getGroups(const Orv::IReadableDictionary& state)
{
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> result;
    try {
        for (const Orv::Value& element : state.GetValueForKey("Groups").AsValueArray()) {
            const Orv::Dictionary group = element.AsDictionary();
            // One group is one dictionary with one key, the id of the main point; further keys
            // would be ignored. {"5": [5, 6]} gives 5 -> {5, 6}.
            const std::vector<std::string> keys = group.GetKeys();
            if (keys.empty())
                continue;
            const std::deque<std::int32_t> members = collectIntValues(group.GetValueForKey(keys.front()).AsValueArray());
            result[std::stoi(keys.front())] = std::vector<std::int32_t>(members.begin(), members.end());
        }
    } catch (const std::exception& e) {
        // A key that is no number makes stoi throw, and the groups read so far are dropped as
        // well.
        VUZ_ERROR("Exception handled: {}", e.what());
        return {};
    }
    return result;
}

std::unordered_map<std::int32_t, std::string> getGroupsRealNames(const Orv::IReadableDictionary& state)
{
    std::unordered_map<std::int32_t, std::string> result;
    try {
        const Orv::Dictionary names = state.GetValueForKey("GroupRealNames").AsDictionary();
        // The keys are point ids written as text, and one that is no number empties the whole
        // result.
        for (const std::string& key : names.GetKeys())
            result[std::stoi(key)] = names.GetValueForKey(key).AsString();
    } catch (const std::exception& e) {
        VUZ_ERROR("Exception handled: {}", e.what());
        return {};
    }
    return result;
}

namespace {

Json getCpGeometry(const Json& element)
{
    const Json& geometry = element.at("Geometry");
    const auto kind = findGeometryKindByKey(kControlPointGeometryKinds, geometry);
    // In the keyed layout the first shape speaks for the element. In the array layout it is the
    // second item, provided its type is in the table.
    if (kind != kControlPointGeometryKinds.end())
        return geometry.at(kind->key).at(0);
    if (geometry.is_array() && geometry.size() >= 2
        && findGeometryKindByType(kLocalAdjustmentGeometryKinds, geometry) != kLocalAdjustmentGeometryKinds.end())
        return geometry.at(1);
    // Null makes the caller's at() throw, so an unknown geometry ends as a logged error there.
    return nullptr;
}

void setLuminanceChrominance(const std::string& id, const Json& localParameters, const std::string& name, LAsInfo& info)
{
    // Caught here and not in getLAsInfo, so one faulty point costs only its own values and the
    // rest of the summary survives.
    try {
        const auto element = findByTextIdStrict(localParameters, id);
        if (element == localParameters.end()) {
            VUZ_ERROR("CP id {} exists in UIParams, but do not in LocalCorrections", id);
            return;
        }
        const Json geometry = getCpGeometry(*element);
        info.luminanceSelectivity[name] = geometry.at("LuminanceSelectivity").get<double>();
        info.chrominanceSelectivity[name] = geometry.at("ChrominanceSelectivity").get<double>();
    } catch (const std::exception& e) {
        VUZ_ERROR("Failed to set Luminance/Chrominance into CP: {}", e.what());
    }
}

} // namespace

LAsInfo getLAsInfo(const Json& corrections, const std::regex& defaultNamePattern)
{
    if (!corrections.is_object() || !corrections.contains("UIParams") || !corrections.contains("LocalParameters")) {
        VUZ_WARN("unable to get cps info, as UI_PARAMETERS_KEY or LOCAL_PARAMETERS_KEY");
        return {};
    }
    try {
        LAsInfo info;
        const Json& lp = corrections.at("LocalParameters");
        const Json& ui = corrections.at("UIParams");
        // The same choice as in groupingState, but read-only: it creates nothing, and a missing
        // member throws later.
        const Json& state = ui.is_object() && ui.contains("LAv1") ? ui.at("LAv1") : ui;
        const Json& cps = state.at("CPsInfo");
        // Corrections without groups carry null here.
        std::map<std::string, std::string> realNames;
        if (state.contains("GroupRealNames") && !state.at("GroupRealNames").is_null())
            realNames = state.at("GroupRealNames").get<std::map<std::string, std::string>>();
        const std::map<std::int32_t, std::int32_t> groupOf = mapCpIdsToGroups(state.at("Groups"));

        info.count = cps.size();
        for (const Json& entry : cps) {
            const std::string name = entry.at("Name").get<std::string>();
            // The pattern must match the whole name, so "Control Point 1 sky" is custom if the
            // pattern describes only "Control Point 1".
            if (!std::regex_match(name, defaultNamePattern))
                ++info.customNameCount;
            const std::int32_t id = entry.at("Id").get<std::int32_t>();
            const std::string idText = std::to_string(id);
            const auto realName = realNames.find(idText);
            const auto group = groupOf.find(id);
            // A group is named after the "Name" of its main point, and the real name, if there is
            // one, stands in the member list. With group {"1": [1, 2]}, point 1 named "A" with
            // real name "Sky" and point 2 named "B", the list of "A" is Sky, B.
            if (group != groupOf.end()) {
                std::string memberName = name;
                if (realName != realNames.end()) {
                    memberName = realName->second;
                    if (!std::regex_match(memberName, defaultNamePattern))
                        ++info.customNameCount;
                }
                const std::string groupName = findElementById(cps, group->second).at("Name").get<std::string>();
                info.groupMembers[groupName].push_back(memberName);
            } else {
                info.ungroupedNames.push_back(name);
            }
            // Selectivities are filed under the real name when there is one, also for points
            // without a group.
            setLuminanceChrominance(idText, lp, realName != realNames.end() ? realName->second : name, info);
        }
        return info;
    } catch (const std::exception& e) {
        VUZ_ERROR("Failed to receive all needed data for CPs: {}", e.what());
        return {};
    }
}

void updateDisableWithInking(Json& elements, const std::set<std::int32_t>& inkedIds)
{
    if (!elements.is_array())
        return;
    for (Json& element : elements) {
        // A filter's background opacity is no control point: nothing to disable.
        if (element.is_object() && element.value("Type", Json()) == "Background")
            continue;
        try {
            const std::int32_t id = std::stoi(element.at("UIParams").at("Id").get<std::string>());
            // The flag is only ever set here: an inked element keeps the one it had, so an element
            // disabled earlier is not enabled again.
            if (!inkedIds.contains(id))
                element["Disabled"] = true;
        } catch (const std::exception& e) {
            // Caught per element, so the ones after a faulty id are still handled.
            VUZ_ERROR("ElementId is not a number - LA skipped. Exception handled: {}", e.what());
        }
    }
}

// ---- Key and value utilities ----------------------------------------------------

Orv::Dictionary injectValuesByKey(const Orv::Dictionary& dictionary, const JsonKeys& keyPath, const Orv::ValueArray& values)
{
    if (values.Empty())
        return dictionary;
    Json document = ValueToJson(Orv::Value(dictionary));
    try {
        // A path that does not exist ends in null, and the first push_back makes it an array:
        // value 1 at A, B in {} gives {"A": {"B": [1]}}. Another kind of node refuses the value;
        // that is logged and the document is still converted below.
        Json& node = getOrCreateJsonByKeys(document, keyPath);
        for (const Orv::Value& value : values)
            node.push_back(ValueToJson(value));
    } catch (const Json::exception& e) {
        VUZ_ERROR("Failed to inject a value: {}", e.what());
    }
    try {
        // dump throws for text that is not UTF-8, and the caller then gets the original
        // dictionary.
        return ValueFromJson(document.dump()).AsDictionary();
    } catch (const Json::exception& e) {
        VUZ_ERROR("Failed to inject a value: {}", e.what());
        return dictionary;
    }
}

void moveKey(Json& document, const std::string& key, const JsonKeys& sourcePath, const JsonKeys& destinationPath)
{
    if (key.empty())
        return;
    try {
        Json& source = getJsonByKeys(document, sourcePath);
        if (!source.is_object() || !source.contains(key))
            return;
        // The value is copied and the destination found before anything is written, and the source
        // is erased last. A missing destination path therefore leaves the document as it was.
        Json moved = source.at(key);
        Json& destination = getJsonByKeys(document, destinationPath);
        destination[key] = std::move(moved);
        source.erase(key);
    } catch (const Json::exception& e) {
        VUZ_ERROR("Could not find section path: {}", e.what());
    }
}

// Works on an array and removes whole elements that hold the key, not the key out of them: with
// "a", [{"a": 1}, {"b": 2}] becomes [{"b": 2}].
void removeKey(Json& document, const std::string& key, const JsonKeys& path)
{
    if (key.empty())
        return;
    try {
        Json& node = getJsonByKeys(document, path);
        const auto holdsKey = [&key](const Json& v) { return v.is_object() && v.contains(key); };
        if (node.is_array()) {
            node.erase(std::remove_if(node.begin(), node.end(), holdsKey), node.end());
        } else if (std::any_of(node.begin(), node.end(), holdsKey)) {
            // A node that is no array is never changed. If one of its children holds the key, this
            // lands in the handler below and is logged; otherwise nothing happens.
            throw std::invalid_argument(std::string("cannot remove elements of a ") + node.type_name());
        }
    } catch (const std::exception& e) {
        VUZ_ERROR("Could not find section path: {}", e.what());
    }
}

Orv::Color colorFromValueArray(const Orv::ValueArray& values)
{
    if (values.Count() == 3) {
        std::array<double, 3> rgb{};
        bool valid = true;
        for (std::size_t i = 0; i < 3; ++i) {
            bool ok = false;
            rgb[i] = values.GetValueAtIndex(i).AsDouble(&ok);
            // One bad component spoils the color, which then comes out black. So {255, 0, 0} is
            // black and not red, and NaN fails the range test too.
            valid = valid && ok && rgb[i] >= 0.0 && rgb[i] <= 1.0;
        }
        if (valid)
            return Orv::Color(Orv::ColorSpace::sRGBColorSpace(), float(rgb[0]), float(rgb[1]), float(rgb[2]));
    }
    return Orv::Color(Orv::ColorSpace::sRGBColorSpace(), 0.0f, 0.0f, 0.0f);
}

Orv::ValueArray colorToValueArray(const Orv::Color& color)
{
    const Orv::ColorSpace* space = color.GetColorSpace();
    // Colors of another profile type give an empty array, while a color without a space is written
    // like the accepted type.
    if (space && space->GetProfileType() != 0)
        return {};
    Orv::ValueArray result;
    for (float component : color.GetRGB())
        result.Append(Orv::Value(static_cast<double>(component)));
    return result;
}

// Values of the second dictionary win for equal keys. A nested dictionary is replaced as a whole,
// not merged member by member.
void mergeInto(Orv::Dictionary& into, const Orv::IReadableDictionary& from)
{
    from.Apply(Orv::IReadableDictionary::kAscendingKeys, [&into](const std::string& key, const Orv::Value& value) {
        into.SetValueForKey(key, value);
        return true;
    });
}

} // namespace vel::plugin::common
