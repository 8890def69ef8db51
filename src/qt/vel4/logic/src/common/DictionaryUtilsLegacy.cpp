// Conversions of corrections written by older product generations: legacy
// control-point groups, color-filter links and the old sharpening product's
// unconverted parameters.
#include "common/DictionaryUtils.h"
#include "common/RawImageUtils.h"

#include <vuz/Log.h>

#include <stdexcept>

namespace vel::plugin::common {

namespace {

// Both numbering passes use this count. Null or an empty list counts 0, an array or object its
// entries, and a lone scalar 1, which matches the single step a range-for over a scalar takes in
// decomposeLegacyCpGroups.
std::uint64_t entryCount(const Json& list)
{
    if (list.is_null())
        return 0;
    return list.is_structured() ? list.size() : 1;
}

// Ids start at 1 while cpNames starts at 0, so the third name gets Id 3. The ids must stay equal
// to the positions fetchCpGroupsParamFromLocalParams handed out, so names may not be reordered or
// removed in between.
void fillCpsInfo(CpGroupsParam& param)
{
    for (std::size_t i = 1; i <= param.cpNames.size(); ++i)
        param.cpsInfo.push_back(Json{{"Id", static_cast<std::uint64_t>(i)}, {"Name", param.cpNames[i - 1]}, {"Inking", 0}});
}

Json makeUiParams(const CpGroupsParam& param)
{
    // Points and lines share one numbering, so both counters continue after the last name: four
    // names give 5 for each.
    const std::uint64_t nextIndex = param.cpNames.size() + 1;
    Json ui = Json::object();
    ui["SelectedCpIds"] = Json::array();
    ui["Groups"] = Json(param.groups);
    ui["CPsInfo"] = Json(param.cpsInfo);
    // Groups are counted apart from points: two groups give 3, however many points they hold.
    ui["GroupNextInd"] = static_cast<std::uint64_t>(param.groups.size() + 1);
    ui["GroupRealNames"] = param.groupRealNames;
    ui["ControlPointNextInd"] = nextIndex;
    ui["ControlLineNextInd"] = nextIndex;
    return ui;
}

// Replaces the old element ids in the filters with the new point numbers. The value under the key
// is walked two levels down, to the objects that hold LocalParametersId. The key must be present,
// since at() throws otherwise; updateFilterCpListsInCorrections tests for it before each call.
void rewriteFilterCpLists(Json& corrections, const CpGroupsParam& param, const std::string& key)
{
    for (Json& entry : corrections.at(key)) {
        for (Json& params : entry) {
            if (!params.is_object() || !params.contains("LocalParametersId"))
                continue;
            // Built aside because the loop below reads the list that it will replace.
            Json newList = Json::array();
            for (const Json& id : params.at("LocalParametersId")) {
                const std::string text = id.get<std::string>();
                const auto mapped = param.legacyIdMap.find(text);
                // An id without a mapping is dropped with a warning and the filter keeps its other
                // ids, so the new list can end up shorter or empty.
                if (mapped == param.legacyIdMap.end()) {
                    VUZ_WARN("Unknown legacy filter CP id encountered: {}", text);
                    continue;
                }
                // One old id becomes a run of consecutive numbers: a mapping of {3, 2} turns the
                // id into "3" and "4". A count of 0, from an element without entries, adds
                // nothing.
                const auto [first, count] = mapped->second;
                for (std::uint64_t i = 0; i < count; ++i)
                    newList.push_back(std::to_string(first + i));
            }
            params["LocalParametersId"] = std::move(newList);
        }
    }
}

// Reads a resolution number; nullopt (after a warning) for text that holds none.
std::optional<double> readResolution(const std::string& text, const std::string& name)
{
    // std::stoi reads leading digits and stops at the first other character, so "300 dpi" gives
    // 300. Text that starts with no number and numbers too large for an int both throw, and both
    // end in the catch below.
    try {
        return static_cast<double>(std::stoi(text));
    } catch (const std::exception& e) {
        VUZ_WARN("Legacy resolution {} is not a number: \"{}\" ({})", name, text, e.what());
        return std::nullopt;
    }
}

} // namespace

// ---- Legacy control-point groups ---------------------------------------------

void fetchCpGroupsParamFromLocalParams(const Json& localParameters, CpGroupsParam& param)
{
    // Counts just the elements with two or more entries, so groups are named "Group 1", "Group 2"
    // and so on without gaps, whatever their point numbers are.
    std::uint64_t groupCounter = 1;
    for (const Json& element : localParameters) {
        // Elements skipped here or for an unknown geometry type use up no number.
        // decomposeLegacyCpGroups passes the same elements through without counting them, and the
        // two tests have to stay alike or the ids drift apart.
        if (!element.is_object() || !element.contains("Geometry")) {
            VUZ_WARN("There are no geometry or ID key in CP element: {}", element.dump());
            continue;
        }
        // Without an id no filter can name the element, but its points are
        // still numbered as decomposeLegacyCpGroups numbers them.
        const bool hasId = element.contains("Id");
        if (!hasId)
            VUZ_WARN("There are no geometry or ID key in CP element: {}", element.dump());
        const Json& geometry = element.at("Geometry");
        const auto kind = findGeometryKindByKey(kControlPointGeometryKinds, geometry);
        if (kind == kControlPointGeometryKinds.end()) {
            VUZ_WARN("There is no geometry type in CP element: {}", element.dump());
            continue;
        }
        // The number of names so far doubles as the counter, so each number handed out must push
        // exactly one name. With two names present, the next element starts at 3.
        const std::uint64_t base = param.cpNames.size() + 1;
        const Json& list = geometry.at(kind->key);
        const std::uint64_t count = entryCount(list);
        // An element with no entries also gets a name and thus a number. Its mapping below keeps
        // the count 0, so filters that named it lose the reference.
        if (count < 2) {
            param.cpNames.push_back(kind->groupNamePrefix + std::to_string(base));
        } else {
            // With base 3 and three entries, the indices are [3, 4, 5] and the group is stored as
            // {"3": [3, 4, 5]}. The name slot of the first point takes the group's title, such as
            // "Group 1", and that point's own name moves to groupRealNames under "3".
            Json indices = Json::array();
            for (std::uint64_t i = 0; i < count; ++i) {
                indices.push_back(base + i);
                param.cpNames.push_back(i == 0 ? "Group " + std::to_string(groupCounter)
                                               : kind->groupNamePrefix + std::to_string(base + i));
            }
            param.groups.push_back(Json{{std::to_string(base), std::move(indices)}});
            param.groupRealNames[std::to_string(base)] = kind->groupNamePrefix + std::to_string(base);
            ++groupCounter;
        }
        if (hasId)
            param.legacyIdMap[element.at("Id").get<std::string>()] = {base, count};
    }
}

void updateFilterCpListsInCorrections(Json& corrections, const CpGroupsParam& param, const std::string& dynamicFilterKey)
{
    // The two older keys are tried just when the corrections lack the requested key. When neither
    // case applies, the filters stay as they are.
    if (!dynamicFilterKey.empty() && corrections.contains(dynamicFilterKey)) {
        rewriteFilterCpLists(corrections, param, dynamicFilterKey);
    } else if (dynamicFilterKey == "ZozuraLumoParams") {
        // The older analog-effects data keeps its filters under these two keys.
        for (const char* key : {"ZozuraLumoFilterParams", "ZozuraLumoGeometryParams"})
            if (corrections.contains(key))
                rewriteFilterCpLists(corrections, param, key);
    }
}

// Builds the editor state for old corrections and points their filters at the new numbers. It
// needs the elements as they were before decomposeLegacyCpGroups, which overwrites the ids the
// filters refer to and splits up the groups. LocalParameters itself is left unchanged here.
Json convertLegacyCpGroups(const Json& corrections, const std::string& dynamicFilterKey)
{
    if (!corrections.is_object() || !corrections.contains("LocalParameters"))
        return corrections;
    Json result = corrections;
    CpGroupsParam param;
    // The order matters: this call fills the names and the id map, fillCpsInfo needs the names,
    // the filter rewrite needs the map, and makeUiParams needs all but the map.
    fetchCpGroupsParamFromLocalParams(result.at("LocalParameters"), param);
    fillCpsInfo(param);
    updateFilterCpListsInCorrections(result, param, dynamicFilterKey);
    // Replaces any UIParams the corrections already had.
    result["UIParams"] = makeUiParams(param);
    return result;
}

// Splits each element into one element per geometry entry and renumbers them from "1". The numbers
// equal those convertLegacyCpGroups gives the same points, so its groups and filter lists fit the
// elements written here.
Json decomposeLegacyCpGroups(const Json& corrections)
{
    if (!corrections.is_object() || !corrections.contains("LocalParameters"))
        return corrections;
    Json result = corrections;
    // An empty list stays an empty array: readers expect an array here.
    Json output = Json::array();
    std::uint64_t n = 1;
    for (const Json& element : result.at("LocalParameters")) {
        if (!element.is_object() || !element.contains("Geometry")) {
            VUZ_WARN("There is no geometry section");
            output.push_back(element);
            continue;
        }
        const auto kind = findGeometryKindByKey(kControlPointGeometryKinds, element.at("Geometry"));
        if (kind == kControlPointGeometryKinds.end()) {
            VUZ_WARN("There is no known geometry type");
            output.push_back(element);
            continue;
        }
        const Json& list = element.at("Geometry").at(kind->key);
        for (const Json& entry : list) {
            // Each copy keeps the element's other fields and differs in its one-entry list and its
            // Id. An element with three entries, met when n is 3, becomes three elements with the
            // ids "3", "4" and "5".
            Json copy = element;
            copy["Geometry"][kind->key] = Json::array({entry});
            copy["Id"] = std::to_string(n);
            output.push_back(std::move(copy));
            ++n;
        }
        // An element without entries still owns its index in the numbering
        // of convertLegacyCpGroups; skip it so later ids stay in step.
        if (entryCount(list) == 0)
            ++n;
    }
    // Stored after the loop because the loop walks the very list that this replaces.
    result["LocalParameters"] = std::move(output);
    return result;
}

// ---- Color-filter links -----------------------------------------------------------

bool adjustQLXFilterAndLocalParams(const std::string& filterKey, Json& filterParams, Json& localParameters, bool isV2)
{
    // Moves a filter's single adjustment id to LAIndex and puts the ids of that adjustment's
    // elements in LocalParametersId. With the id "5" and elements 1 and 2, the result is LAIndex
    // ["5"] and LocalParametersId [1, 2]. Errors thrown by the JSON access are logged and reported
    // as false.
    try {
        // LAIndex marks a filter that was adjusted before. Its LocalParametersId then holds
        // element ids, which a second run would wrongly look up as an adjustment id.
        if (filterParams.is_object() && filterParams.contains("LAIndex")) {
            VUZ_WARN("QLX filter {} already has LAIndex", filterKey);
            return false;
        }
        const Json* ids = filterParams.is_object() && filterParams.contains("LocalParametersId")
                              ? &filterParams.at("LocalParametersId")
                              : nullptr;
        if (!ids || !ids->is_array() || ids->size() != 1) {
            VUZ_WARN("QLX filter {} has no or more than one local param id", filterKey);
            return false;
        }
        // A copy is needed: ids points into filterParams, and the list it points to is erased or
        // replaced before the id is written to LAIndex.
        const std::string id = ids->at(0).get<std::string>();
        const auto adjustment = findByTextId(localParameters, id);
        if (adjustment == localParameters.end()) {
            VUZ_WARN("QLX filter {} has unknown local params id {}", filterKey, id);
            return false;
        }
        // Named nulls give the references below something that outlives the expression; looping
        // over a null runs zero times.
        const Json noGeometry;
        const Json& geometry = adjustment->contains("Geometry") ? adjustment->at("Geometry") : noGeometry;
        const Json noElements;
        const Json& elements =
            isV2 ? geometry : (geometry.is_object() && geometry.contains("Elements") ? geometry.at("Elements") : noElements);

        Json newIds = Json::array();
        for (const Json& element : elements)
            if (element.is_object() && element.contains("UIParams") && element.at("UIParams").is_object()
                && element.at("UIParams").contains("Id"))
                newIds.push_back(element.at("UIParams").at("Id"));
        // Without element ids the key is removed, so readers find no key instead of an empty list.
        if (newIds.empty())
            filterParams.erase("LocalParametersId");
        else
            filterParams["LocalParametersId"] = std::move(newIds);
        filterParams["LAIndex"] = Json::array({id});

        // In the V2 layout the geometry is itself the element list, and its first Background entry
        // decides the fill, even when it has no MaskValue. The older layout keeps the fill as one
        // field beside Elements. If neither value is there, baseFill is left alone.
        if (isV2) {
            for (const Json& item : geometry) {
                if (item.is_object() && item.contains("Type") && item.at("Type") == "Background") {
                    if (item.contains("MaskValue"))
                        filterParams["baseFill"] = item.at("MaskValue").get<double>();
                    break;
                }
            }
        } else if (geometry.is_object() && geometry.contains("BackgroundOpacity")) {
            filterParams["baseFill"] = geometry.at("BackgroundOpacity").get<double>();
        }
        return true;
    } catch (const std::exception& e) {
        VUZ_WARN("error adjusting filter {} params: {} ", filterKey, e.what());
        return false;
    }
}

bool adjustConvertedColorLumoIds(Json& corrections)
{
    try {
        // V2 is chosen just when its list has entries; with an empty LocalParametersV2 the ids are
        // looked up in LocalParameters.
        const bool isV2 = corrections.contains("LocalParametersV2") && corrections.at("LocalParametersV2").is_array()
                          && !corrections.at("LocalParametersV2").empty();
        const char* listKey = isV2 ? "LocalParametersV2" : "LocalParameters";
        if (corrections.contains("ColorLumoParams")) {
            Json none;
            Json& localParameters = corrections.contains(listKey) ? corrections.at(listKey) : none;
            if (!adjustEachFilterEntry(corrections.at("ColorLumoParams"), localParameters, isV2))
                return false;
        }
        // After success both lists exist, empty if need be. A null corrections value becomes an
        // object here, while other non-object values throw and end as false.
        if (!corrections.contains("LocalParametersV2"))
            corrections["LocalParametersV2"] = Json::array();
        if (!corrections.contains("LocalParameters"))
            corrections["LocalParameters"] = Json::array();
        return true;
    } catch (const std::exception& e) {
        VUZ_WARN("error adjust QLX ids: {}", e.what());
        return false;
    }
}

// ---- Old sharpening product ----------------------------------------------------

const std::map<int, std::string> kLegacyRazodivazResolutionValueNames{
    {7, "LabUDResolution1"},
    {8, "LabUDResolution2"},
    {20, "InkjetUDResolution1"},
    {21, "InkjetUDResolution2"},
};

void convertLegacyRazodivazErrors(const Orv::ValueArray& errors, std::vector<std::string>& notConverted,
                                  Orv::Dictionary& engine)
{
    static const std::string kInkjetPanel = "ZRT_3_0.OutputSharpening.PrintResolution.InkjetPanel";
    static const std::string kLabPanel = "ZRT_3_0.OutputSharpening.PrintResolution.LABPanel";

    // An empty value means "unresolved" throughout this loop: no index, an unknown index, an empty
    // setting or unreadable numbers all lead to it. The parameter is then listed in notConverted,
    // and for the two panels a default is still written to the engine.
    for (const Orv::Value& element : errors) {
        const Orv::Dictionary error = element.AsDictionary();
        const std::string parameter = error.GetValueForKey("LegacyRazodivazParameter").AsString();
        std::string value;
        const Orv::Value index = error.GetValueForKey("LegacyRazodivazIndex");
        if (index.IsValid()) {
            const auto name = kLegacyRazodivazResolutionValueNames.find(index.AsInt());
            // An index of no known setting leaves the parameter unresolved
            // instead of ending the whole conversion.
            if (name == kLegacyRazodivazResolutionValueNames.end())
                VUZ_WARN("Unknown legacy resolution index {} for {}", index.AsInt(), parameter);
            else
                value = readLegacyOutputRazodivazSetting(name->second);
        }

        std::optional<double> x, y, r;
        if (!value.empty() && parameter == kInkjetPanel) {
            // The horizontal number comes before the first blank and the vertical one after the
            // last, so "1440 720" and "1440 x 720" both give 1440 and 720. Text without a blank,
            // such as "600", serves for both.
            const auto firstBlank = value.find(' ');
            const auto lastBlank = value.rfind(' ');
            x = readResolution(firstBlank == std::string::npos ? value : value.substr(0, firstBlank), parameter);
            y = readResolution(lastBlank == std::string::npos ? value : value.substr(lastBlank + 1), parameter);
            // One unreadable half discards both, so a read number is not paired with a default.
            // Clearing the value also guards the dereferences below, which rely on a non-empty
            // value meaning that x and y are set.
            if (!x || !y)
                value.clear();
        } else if (!value.empty() && parameter == kLabPanel) {
            r = readResolution(value, parameter);
            if (!r)
                value.clear();
        }

        if (value.empty() && !parameter.empty())
            notConverted.push_back(parameter);
        if (parameter == kInkjetPanel) {
            engine.SetValueForKey("OutputRazodivazInkjetPrinterResolutionX", Orv::Value(value.empty() ? 1200.0 : *x));
            engine.SetValueForKey("OutputRazodivazInkjetPrinterResolutionY", Orv::Value(value.empty() ? 600.0 : *y));
        } else if (parameter == kLabPanel) {
            engine.SetValueForKey("OutputRazodivazContinuousTonePrinterResolution", Orv::Value(value.empty() ? 150.0 : *r));
        }
    }
}

} // namespace vel::plugin::common
