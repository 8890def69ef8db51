#pragma once

#include <nlohmann/json.hpp>
#include <orv/Value.h>

#include <string>
#include <vector>

namespace vel::plugin::logic {
class ICoordinateConverter;
}

// The one bridge between engine values and JSON documents, and the
// conversion of stored geometries from output to input coordinates.
namespace vel {

using Json = nlohmann::json;
using JsonKeys = std::vector<std::string>;

// Documents nested deeper than this are refused when read: every walk over
// them recurses.
inline constexpr std::size_t kMaxJsonDepth = 512;
bool exceedsJsonDepth(const Json& value, std::size_t limit = kMaxJsonDepth);

Json ValueToJson(const Orv::Value& value);
Orv::Value valueFromJsonNode(const Json& node);
// Never throws for unreadable text: logs a warning and gives an invalid value.
Orv::Value ValueFromJson(const std::string& text);

// Indented by 2 blanks, keys ascending; throws the JSON library's type error
// for strings that are not UTF-8.
std::string dictionaryToJsonString(const Orv::IReadableDictionary& dictionary);
std::string valueToJsonString(const Orv::Value& value);

// Strict walk: missing members and non-objects throw the library's errors.
Json& getJsonByKeys(Json& value, const JsonKeys& keys);
const Json& getJsonByKeys(const Json& value, const JsonKeys& keys);
// Creating walk: null becomes an object, missing members are created as null.
Json& getOrCreateJsonByKeys(Json& value, const JsonKeys& keys);

// Geometry conversions, in place; every failure is thrown and what was
// converted before it keeps its new value.
void convertJsonPoint(Json& x, Json& y, plugin::logic::ICoordinateConverter& converter, bool finish);
void convertJsonAngle(Json& angle, plugin::logic::ICoordinateConverter& converter);
void convertAxialGradientGeometry(Json& geometry, plugin::logic::ICoordinateConverter& converter);
void convertRadialGradientGeometry(Json& geometry, plugin::logic::ICoordinateConverter& converter,
                                   bool centerFinish);
void convertPolygonGeometry(Json& geometry, plugin::logic::ICoordinateConverter& converter);
void convertPositiveControlLines(Json& geometry, plugin::logic::ICoordinateConverter& converter);
void convertPositiveControlPoints(Json& geometry, plugin::logic::ICoordinateConverter& converter);
// Entries for the current lists: convert only a geometry of their "Type".
void convertAxialGradientEntry(Json& geometry, plugin::logic::ICoordinateConverter& converter);
void convertRadialGradientEntry(Json& geometry, plugin::logic::ICoordinateConverter& converter);
void convertPolygonEntry(Json& geometry, plugin::logic::ICoordinateConverter& converter);

} // namespace vel
