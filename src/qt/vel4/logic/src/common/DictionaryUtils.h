#pragma once

#include "ValueToJson.h"

#include <orv/ColorSpace.h>
#include <orv/Value.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Utilities over corrections in their JSON form: lookups, the conversion of
// control-point groups written by older generations, the grouping handed to
// the engine, local-adjustment queries and small key and value helpers.
namespace vel::plugin::common {

using Json = vel::Json;

// ---- Geometry kinds -------------------------------------------------------

struct GeometryKind {
    std::string groupNamePrefix;
    std::string key;
    std::string nextIndexKey;
};
using GeometryKindTable = std::span<const GeometryKind>;

// Member names of a legacy control point's geometry, in lookup order.
extern const std::array<GeometryKind, 2> kControlPointGeometryKinds;
// "Type" names of the current geometries, in lookup order.
extern const std::array<GeometryKind, 4> kLocalAdjustmentGeometryKinds;

// ---- Lookups (a container's candidates: array elements, object member
// values in key order, a scalar itself, nothing for null) -------------------

namespace detail {
bool hasIntId(const Json& candidate, std::int32_t id);
bool hasTextId(const Json& candidate, const std::string& id);
bool hasTextIdStrict(const Json& candidate, const std::string& id);
bool hasIdValue(const Json& candidate, const std::string& id);
bool hasUiParamsId(const Json& candidate, const std::string& id);
bool holdsMainControlPoint(const Json& candidate, const std::string& id);

template <class J, class Match>
auto findFirst(J& container, Match match) -> decltype(container.begin())
{
    auto it = container.begin();
    for (; it != container.end(); ++it)
        if (match(*it))
            break;
    return it;
}
} // namespace detail

template <class J>
auto findByIntId(J& container, std::int32_t id)
{
    return detail::findFirst(container, [id](const Json& c) { return detail::hasIntId(c, id); });
}
template <class J>
auto findByTextId(J& container, const std::string& id)
{
    return detail::findFirst(container, [&id](const Json& c) { return detail::hasTextId(c, id); });
}
template <class J>
auto findByTextIdStrict(J& container, const std::string& id)
{
    return detail::findFirst(container, [&id](const Json& c) { return detail::hasTextIdStrict(c, id); });
}
template <class J>
auto findByIdValue(J& container, const std::string& id)
{
    return detail::findFirst(container, [&id](const Json& c) { return detail::hasIdValue(c, id); });
}
template <class J>
auto findByUiParamsId(J& container, const std::string& id)
{
    return detail::findFirst(container, [&id](const Json& c) { return detail::hasUiParamsId(c, id); });
}
template <class J>
auto findMainControlPoint(J& container, const std::string& id)
{
    return detail::findFirst(container, [&id](const Json& c) { return detail::holdsMainControlPoint(c, id); });
}

// A row of the table, or the table's end.
const GeometryKind* findGeometryKindByKey(GeometryKindTable table, const Json& value);
const GeometryKind* findGeometryKindByType(GeometryKindTable table, const Json& geometry);

// Adjusts every filter entry of the color-filter list; false at the first
// entry that cannot be adjusted (later ones are not visited).
bool adjustEachFilterEntry(Json& filterList, Json& localParameters, bool isV2);
bool adjustQLXFilterAndLocalParams(const std::string& filterKey, Json& filterParams, Json& localParameters,
                                   bool isV2);

std::deque<std::int32_t> collectIntValues(const Orv::ValueArray& values);

// Address of a value inside nested JSON, outermost first; array positions
// are written as decimal indexes.
class KeyPath {
public:
    KeyPath() = default;
    explicit KeyPath(std::vector<std::string> segments) : m_segments(std::move(segments)) {}
    KeyPath& appendKey(std::string segment);
    KeyPath& appendIndex(std::uint64_t index);
    const std::vector<std::string>& segments() const { return m_segments; }
    Json::json_pointer toPointer() const;
    bool operator==(const KeyPath&) const = default;

private:
    std::vector<std::string> m_segments;
};
KeyPath withKey(const KeyPath& path, std::string segment);
KeyPath withIndex(const KeyPath& path, std::uint64_t index);

// ---- Conversion of older corrections -----------------------------------

// Rebuilds "UIParams" from the legacy control-point groups of
// "LocalParameters"; JSON-library errors pass to the caller.
Json convertLegacyCpGroups(const Json& corrections, const std::string& dynamicFilterKey);
// Splits the legacy groups into one local adjustment per point or line.
Json decomposeLegacyCpGroups(const Json& corrections);

// Working record of convertLegacyCpGroups.
struct CpGroupsParam {
    std::vector<std::string> cpNames;
    Json groupRealNames;
    std::vector<Json> groups;
    std::vector<Json> cpsInfo;
    // legacy element "Id" -> (first index, number of entries)
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> legacyIdMap;
};
void fetchCpGroupsParamFromLocalParams(const Json& localParameters, CpGroupsParam& param);
void updateFilterCpListsInCorrections(Json& corrections, const CpGroupsParam& param,
                                      const std::string& dynamicFilterKey);

// Legacy sharpening parameter index -> the old sharpening product's setting
// that holds its user-defined resolution text.
extern const std::map<int, std::string> kLegacyRazodivazResolutionValueNames;
void convertLegacyRazodivazErrors(const Orv::ValueArray& errors, std::vector<std::string>& notConverted,
                                  Orv::Dictionary& engine);

// Color-filter links after conversion; false when any filter cannot be adjusted.
bool adjustConvertedColorLumoIds(Json& corrections);

// ---- Local-parameter utilities -----------------------------------------

std::set<std::string> getCpIdsInEnabledFilters(const Json& filterStack, std::uint64_t activeIndex, bool isV2);
std::set<std::string> getEnabledLocalParametersIds(const Json& localParameters);
const Json& findElementById(const Json& collection, std::int32_t id);
std::map<std::int32_t, std::int32_t> mapCpIdsToGroups(const Json& groups);
void eraseIds(const std::vector<std::string>& ids, Json& array);
void eraseIdsFromFilters(const std::vector<std::string>& ids, Json& corrections, const std::string& dynamicFilterKey);
void updateLocalParametersWithInking(Orv::Dictionary& corrections, std::int32_t index,
                                     const std::set<std::int32_t>& inkedIds);
// Marks "Disabled" every control point of the element at that position (a
// colour filter's blend element) whose id is not inked; the element's
// opacities stay. A position out of range changes nothing.
void updateFilterDisableWithInking(Orv::Dictionary& corrections, std::int32_t position,
                                   const std::set<std::int32_t>& inkedIds);
void resetLocalParameterOpacity(Json& element);
std::vector<std::uint8_t> byteArrayToVector(const Orv::ByteArray& bytes);
std::vector<std::uint8_t> valueToByteVector(const Orv::Value& value);

// ---- Preparation for the engine ------------------------------------------

Json groupCpsInDictionary(const Json& corrections, const std::string& dynamicFilterKey);
Json groupCpsInDictionaryQLX(const Json& corrections);
Json groupCpsInDictionaryCommon(const Json& corrections, const std::string& dynamicFilterKey);
Json adjustLuminosityMaskElements(const Json& corrections);
Json resolveLocalAdjustmentIndices(const Json& corrections, const std::string& dynamicFilterKey, bool isV2);
// The three passes above, in their order, as the engine runs them before
// every render; isV2 follows the corrections' "LocalParamsAPIVersion".
Json prepareCorrectionsForEngine(const Json& corrections, const std::string& dynamicFilterKey);

// ---- Local-adjustment queries --------------------------------------------

struct LAsInfo {
    std::uint64_t count = 0;
    std::uint64_t customNameCount = 0;
    std::vector<std::string> ungroupedNames;
    std::map<std::string, std::vector<std::string>> groupMembers;
    std::map<std::string, double> chrominanceSelectivity;
    std::map<std::string, double> luminanceSelectivity;
};

std::set<std::string> getEnabledCPIds(const Json& corrections, const Json& filterState,
                                      const std::string& dynamicFilterKey);
std::unordered_map<std::int32_t, std::vector<std::int32_t>> getGroups(const Orv::IReadableDictionary& state);
std::unordered_map<std::int32_t, std::string> getGroupsRealNames(const Orv::IReadableDictionary& state);
LAsInfo getLAsInfo(const Json& corrections, const std::regex& defaultNamePattern);
// Marks "Disabled" every entry whose "UIParams" / "Id" is not inked; the
// "Background" entries of the new kind are passed over.
void updateDisableWithInking(Json& elements, const std::set<std::int32_t>& inkedIds);

// ---- Key and value utilities ---------------------------------------------

Orv::Dictionary injectValuesByKey(const Orv::Dictionary& dictionary, const JsonKeys& keyPath,
                                  const Orv::ValueArray& values);
void moveKey(Json& document, const std::string& key, const JsonKeys& sourcePath, const JsonKeys& destinationPath);
void removeKey(Json& document, const std::string& key, const JsonKeys& path);
Orv::Color colorFromValueArray(const Orv::ValueArray& values);
Orv::ValueArray colorToValueArray(const Orv::Color& color);

// Sets every key of `from` in `into`, replacing the value it had there.
void mergeInto(Orv::Dictionary& into, const Orv::IReadableDictionary& from);

} // namespace vel::plugin::common
