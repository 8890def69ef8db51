/*
 * Turns engine values into JSON trees and JSON text back into engine values, and rewrites the
 * coordinates inside stored geometries. A value becomes JSON through a visitor that builds one
 * node per instance; the way back is a recursive switch over the node types, which the text reader
 * enters only after a depth check. The geometry functions all end in convertJsonPoint or
 * convertJsonAngle, which overwrite the numbers in place. Nothing marks a geometry as converted,
 * so a second run over it converts it again.
 */
#include "ValueToJson.h"

#include "ICoordinateConverter.h"

#include <vuz/Log.h>

#include <limits>
#include <stdexcept>

namespace vel {

namespace {

// Holds one result, so a container gives each child a visitor of its own; sharing one would
// overwrite the half-built object or array. Kinds without a JSON form become placeholder texts
// such as "<Object>", which come back from JSON as plain strings.
class ValueToJsonVisitor final : public Orv::Value::Visitor {
public:
    const Json& json() const { return m_json; }

    bool VisitSharedPointer(const std::shared_ptr<Orv::ISharedPointerValue>&) override
    {
        m_json = "<ISharedPointerValue>";
        return true;
    }
    bool VisitObject(Orv::Object*) override
    {
        m_json = "<Object>";
        return true;
    }
    bool VisitString(const char* value) override
    {
        m_json = std::string(value ? value : "");
        return true;
    }
    bool VisitDictionary(const Orv::Dictionary& value) override
    {
        m_json = Json::object();
        return value.Apply(Orv::IReadableDictionary::kAscendingKeys, [this](const std::string& key, const Orv::Value& v) {
            ValueToJsonVisitor inner;
            v.Accept(inner);
            m_json.emplace(key, std::move(inner.m_json));
            return true;
        });
    }
    bool VisitByteArray(const Orv::ByteArray& value) override
    {
        m_json = Json::array();
        // Bytes 01 FF become [1, 255]. Read back, they are an array of numbers and no longer a
        // byte array.
        for (std::uint8_t byte : value.Data())
            m_json.push_back(static_cast<std::uint64_t>(byte));
        return true;
    }
    bool VisitValueArray(const Orv::ValueArray& value) override
    {
        m_json = Json::array();
        for (const Orv::Value& v : value) {
            ValueToJsonVisitor inner;
            v.Accept(inner);
            m_json.push_back(std::move(inner.m_json));
        }
        return true;
    }
    bool VisitPointer(void*) override
    {
        m_json = "<Pointer>";
        return true;
    }
    bool VisitDouble(double value) override
    {
        // NaN and infinity stay in the node, but the library writes them to text as null, which
        // reads back as an invalid value.
        m_json = value;
        return true;
    }
    bool VisitUnsignedInt(std::uint32_t value) override
    {
        // The unsigned JSON type lets valueFromJsonNode choose an unsigned 32-bit value again.
        // Text loses this difference, since the parser reads a whole number without a minus sign
        // as unsigned.
        m_json = static_cast<std::uint64_t>(value);
        return true;
    }
    bool VisitInt(std::int32_t value) override
    {
        m_json = static_cast<std::int64_t>(value);
        return true;
    }
    bool VisitBool(bool value) override
    {
        m_json = value;
        return true;
    }
    bool VisitInvalid() override
    {
        m_json = "<InvalidValue>";
        return true;
    }

private:
    Json m_json;
};

std::string textForm(const Json& json)
{
    return json.dump(2, ' ', false, Json::error_handler_t::strict);
}

// The depth counts the containers around the value. With limit 1, [1] passes, but in [[1]] the
// inner array stands at depth 1 and is refused. Testing before descending also bounds this
// function's own recursion.
bool exceedsDepth(const Json& value, std::size_t depth, std::size_t limit)
{
    if (!value.is_structured())
        return false;
    if (depth >= limit)
        return true;
    for (const Json& child : value)
        if (exceedsDepth(child, depth + 1, limit))
            return true;
    return false;
}

void convertPoint(Json& point, plugin::logic::ICoordinateConverter& converter, bool finish)
{
    Json& y = point.at(1);
    Json& x = point.at(0);
    convertJsonPoint(x, y, converter, finish);
}

} // namespace

bool exceedsJsonDepth(const Json& value, std::size_t limit)
{
    return exceedsDepth(value, 0, limit);
}

Json ValueToJson(const Orv::Value& value)
{
    ValueToJsonVisitor visitor;
    value.Accept(visitor);
    return visitor.json();
}

// Recurses once per level without a check of its own, so a tree of unknown depth must pass
// exceedsJsonDepth first. Null falls to the default case and gives an invalid value.
Orv::Value valueFromJsonNode(const Json& node)
{
    switch (node.type()) {
    case Json::value_t::object: {
        Orv::Dictionary dictionary;
        for (const auto& [key, member] : node.items())
            dictionary.SetValueForKey(key, valueFromJsonNode(member));
        return Orv::Value(dictionary);
    }
    case Json::value_t::array: {
        Orv::ValueArray array;
        for (const Json& element : node)
            array.Append(valueFromJsonNode(element));
        return Orv::Value(array);
    }
    case Json::value_t::string: return Orv::Value(node.get_ref<const std::string&>());
    case Json::value_t::boolean: return Orv::Value(node.get<bool>());
    case Json::value_t::number_integer: {
        // A number beyond 32 bits stays a number of its own size, so that a
        // range check refuses or clamps it instead of seeing its low bits.
        const std::int64_t value = node.get<std::int64_t>();
        // -2147483648 still fits and stays an integer; -2147483649 becomes a double.
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return Orv::Value(static_cast<double>(value));
        return Orv::Value(static_cast<std::int32_t>(value));
    }
    case Json::value_t::number_unsigned: {
        const std::uint64_t value = node.get<std::uint64_t>();
        // 4294967295 stays an integer and 4294967296 becomes a double. Beyond 2^53 a double can no
        // longer hold every whole number, so the lowest digits may be rounded.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return Orv::Value(static_cast<double>(value));
        return Orv::Value(static_cast<std::uint32_t>(value));
    }
    case Json::value_t::number_float: return Orv::Value(node.get<double>());
    default: return Orv::Value();
    }
}

Orv::Value ValueFromJson(const std::string& text)
{
    try {
        const Json document = Json::parse(text, nullptr, true);
        // The check must come before the recursive conversion. Its length_error is not a JSON
        // exception and needs the second handler.
        if (exceedsJsonDepth(document))
            throw std::length_error("document nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return valueFromJsonNode(document);
    } catch (const Json::exception& e) {
        VUZ_WARN("Failed parsing json data: {}", e.what());
    } catch (const std::length_error& e) {
        VUZ_WARN("Failed parsing json data: {}", e.what());
    }
    // Both failures end here. The text "null" gives an invalid value too, but without a warning.
    return Orv::Value();
}

std::string dictionaryToJsonString(const Orv::IReadableDictionary& dictionary)
{
    Json object = Json::object();
    dictionary.Apply(Orv::IReadableDictionary::kAscendingKeys, [&object](const std::string& key, const Orv::Value& v) {
        object.emplace(key, ValueToJson(v));
        return true;
    });
    return textForm(object);
}

std::string valueToJsonString(const Orv::Value& value)
{
    return textForm(ValueToJson(value));
}

Json& getJsonByKeys(Json& value, const JsonKeys& keys)
{
    Json* node = &value;
    for (const std::string& key : keys)
        node = &node->at(key);
    return *node;
}

const Json& getJsonByKeys(const Json& value, const JsonKeys& keys)
{
    const Json* node = &value;
    for (const std::string& key : keys)
        node = &node->at(key);
    return *node;
}

Json& getOrCreateJsonByKeys(Json& value, const JsonKeys& keys)
{
    Json* node = &value;
    // Starting from null, the keys a and b leave {"a": {"b": null}} and return the inner null. A
    // string, number or array on the way makes the library throw, and members created so far stay.
    for (const std::string& key : keys)
        node = &(*node)[key];
    return *node;
}

void convertJsonPoint(Json& x, Json& y, plugin::logic::ICoordinateConverter& converter, bool finish)
{
    const float yIn = y.get<float>();
    const float xIn = x.get<float>();
    const auto converted = converter.convertCoord(xIn, yIn, true, finish);
    // Thrown before either assignment, so a refused point keeps both old coordinates.
    if (!converted)
        throw std::runtime_error("Failed to convert point: " + x.dump(4) + ", " + y.dump(4));
    x = static_cast<double>(converted->first);
    y = static_cast<double>(converted->second);
}

void convertJsonAngle(Json& angle, plugin::logic::ICoordinateConverter& converter)
{
    const double degrees = angle.get<double>();
    // The converter works in radians: this factor is pi / 180, and the result goes back through 1
    // / pi times 180. An angle of 90 goes in as about 1.5708.
    const auto converted = converter.convertAngle(degrees * 0.017453292519943295);
    if (!converted)
        throw std::runtime_error("Failed to convert angle: " + angle.dump(4));
    angle = *converted * 0.3183098861837907 * 180.0;
}

void convertAxialGradientGeometry(Json& geometry, plugin::logic::ICoordinateConverter& converter)
{
    convertPoint(geometry.at("ReferenceColorPoint"), converter, true);
    convertPoint(geometry.at("FullCorrectionPoint"), converter, false);
    convertPoint(geometry.at("NoCorrectionPoint"), converter, false);
}

void convertRadialGradientGeometry(Json& geometry, plugin::logic::ICoordinateConverter& converter, bool centerFinish)
{
    convertPoint(geometry.at("Center"), converter, centerFinish);
    if (geometry.contains("ReferenceColorPoint"))
        convertPoint(geometry.at("ReferenceColorPoint"), converter, true);
    if (geometry.contains("AngleOfSecondAxis"))
        convertJsonAngle(geometry.at("AngleOfSecondAxis"), converter);
}

void convertPolygonGeometry(Json& geometry, plugin::logic::ICoordinateConverter& converter)
{
    if (!geometry.is_object() || !geometry.contains("Path"))
        return;
    Json& path = geometry.at("Path");
    // The path is a flat list of x, y, x, y. Five numbers make two points, and the fifth is left
    // alone.
    const std::size_t n = path.is_structured() ? path.size() : 0;
    for (std::size_t i = 0; i < n / 2; ++i) {
        Json& y = path.at(2 * i + 1);
        Json& x = path.at(2 * i);
        convertJsonPoint(x, y, converter, false);
    }
    // Required as soon as there is a path, even an empty one.
    convertPoint(geometry.at("ReferenceColorPoint"), converter, true);
}

void convertPositiveControlLines(Json& geometry, plugin::logic::ICoordinateConverter& converter)
{
    if (!geometry.is_object() || !geometry.contains("PositiveControlLines"))
        return;
    for (Json& line : geometry.at("PositiveControlLines"))
        convertAxialGradientGeometry(line, converter);
}

void convertPositiveControlPoints(Json& geometry, plugin::logic::ICoordinateConverter& converter)
{
    if (!geometry.is_object() || !geometry.contains("PositiveControlPoints"))
        return;
    for (Json& point : geometry.at("PositiveControlPoints"))
        convertRadialGradientGeometry(point, converter, true);
}

void convertAxialGradientEntry(Json& geometry, plugin::logic::ICoordinateConverter& converter)
{
    // "Type" itself is required. Other types pass untouched, so the three entry functions can run
    // over the same list.
    if (geometry.at("Type") == "AxialGradient")
        convertAxialGradientGeometry(geometry, converter);
}

void convertRadialGradientEntry(Json& geometry, plugin::logic::ICoordinateConverter& converter)
{
    // The center is converted without the finish flag here, while convertPositiveControlPoints
    // sets it.
    if (geometry.at("Type") == "RadialGradient")
        convertRadialGradientGeometry(geometry, converter, false);
}

void convertPolygonEntry(Json& geometry, plugin::logic::ICoordinateConverter& converter)
{
    if (geometry.at("Type") == "Polygon")
        convertPolygonGeometry(geometry, converter);
}

} // namespace vel
