#include "orvengine/LegacyConverters.h"

#include "engine/EngineLog.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Orv {

namespace {

constexpr const char* kSerialHeader = "VELSERIAL 1";

bool parseScalar(const std::string& typed, Value& out)
{
    const auto colon = typed.find(':');
    if (colon != 1)
        return false;
    const char type = typed[0];
    const std::string text = typed.substr(2);
    char* end = nullptr;
    switch (type) {
    case 's': out = Value(text); return true;
    case 'b':
        if (text != "true" && text != "false")
            return false;
        out = Value(text == "true");
        return true;
    case 'i': {
        const long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end || v < INT32_MIN || v > INT32_MAX)
            return false;
        out = Value(std::int32_t(v));
        return true;
    }
    case 'u': {
        const unsigned long v = std::strtoul(text.c_str(), &end, 10);
        if (text.empty() || *end || text[0] == '-' || v > UINT32_MAX)
            return false;
        out = Value(std::uint32_t(v));
        return true;
    }
    case 'd': {
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end)
            return false;
        out = Value(v);
        return true;
    }
    default: return false;
    }
}

// Sets a value at a dotted path, making the dictionaries on the way.
void setPath(Dictionary& d, const std::vector<std::string>& parts, std::size_t i, const Value& v)
{
    if (i + 1 == parts.size()) {
        d.SetValueForKey(parts[i], v);
        return;
    }
    Dictionary inner = d.GetValueForKey(parts[i]).AsDictionary();
    setPath(inner, parts, i + 1, v);
    d.SetValueForKey(parts[i], Value(inner));
}

std::vector<std::string> split(const std::string& s, char c)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, c))
        parts.push_back(part);
    return parts;
}

// Moves a member of a dictionary value to the top level under a new name.
void upgradeZozura(Dictionary& p)
{
    bool ok = false;
    Dictionary legacy = p.GetValueForKey("ZozuraLumoParams").AsDictionary(&ok);
    if (!ok || !legacy.GetValueForKey("LegacyVersion").IsValid())
        return;
    const Value filters = legacy.GetValueForKey("Filters");
    if (filters.IsValid())
        p.SetValueForKey("ZozuraLumoFilterParams", filters);
    const Value geometry = legacy.GetValueForKey("Geometry");
    if (geometry.IsValid())
        p.SetValueForKey("ZozuraLumoGeometryParams", geometry);
    const Value doubleExposure = legacy.GetValueForKey("DoubleExposure");
    if (doubleExposure.IsValid()) {
        Dictionary d;
        d.SetValueForKey("DoubleExposure", doubleExposure);
        p.SetValueForKey("ZozuraLumoDoubleExposureParams", Value(d));
    }
    for (const char* k : {"LegacyVersion", "Filters", "Geometry", "DoubleExposure"})
        legacy.RemoveValueForKey(k);
    p.SetValueForKey("ZozuraLumoParams", Value(legacy));
}

Value point(const Value& v) { return v; }

} // namespace

bool VelSerializedParamToFwkParam(const std::string& text, Dictionary& out)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || (line != kSerialHeader && line != std::string(kSerialHeader) + "\r"))
        return false;
    Dictionary info, engine;
    std::vector<Dictionary> errors;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            return false;
        Value v;
        if (!parseScalar(line.substr(eq + 1), v))
            return false;
        const std::vector<std::string> parts = split(line.substr(0, eq), '.');
        if (parts.size() < 2)
            return false;
        for (const std::string& part : parts)
            if (part.empty())
                return false;
        if (parts[0] == "Info") {
            setPath(info, parts, 1, v);
        } else if (parts[0] == "Engine") {
            setPath(engine, parts, 1, v);
        } else if (parts[0] == "Errors" && parts.size() >= 3) {
            char* end = nullptr;
            const long index = std::strtol(parts[1].c_str(), &end, 10);
            if (*end || index < 0 || index > 1000)
                return false;
            if (errors.size() <= std::size_t(index))
                errors.resize(std::size_t(index) + 1);
            setPath(errors[std::size_t(index)], parts, 2, v);
        } else {
            return false;
        }
    }
    if (info.GetValueForKey("pluginName").AsString().empty())
        return false;
    Dictionary entry;
    entry.SetValueForKey("Info", Value(info));
    entry.SetValueForKey("Engine", Value(engine));
    ValueArray errorList;
    for (const Dictionary& e : errors)
        errorList.Append(Value(e));
    entry.SetValueForKey("Errors", Value(errorList));
    ValueArray data;
    data.Append(Value(entry));
    out.SetValueForKey("OrvNonDestructiveData", Value(data));
    return true;
}

void ConvertFromZozuraLumoLegacyParameters(Dictionary& parameters)
{
    upgradeZozura(parameters);
}

void ConvertToZozuraLumoLegacyParameters(Dictionary& parameters)
{
    upgradeZozura(parameters);
}

void ConvertColorLumoFromVel6ToVel7LMFv1(Dictionary& parameters)
{
    const Value list = parameters.GetValueForKey("LocalParameters");
    if (list.GetType() != Value::kValueArray)
        return;
    ValueArray converted;
    std::int32_t index = 0;
    for (const Value& element : list.AsValueArray()) {
        bool ok = false;
        Dictionary la = element.AsDictionary(&ok);
        if (!ok) {
            converted.Append(element);
            ++index;
            continue;
        }
        // Ids were numbers; they are decimal strings now.
        const Value id = la.GetValueForKey("Id");
        if (id.GetType() == Value::kInt || id.GetType() == Value::kUnsignedInt)
            la.SetValueForKey("Id", Value(std::to_string(id.AsInt())));
        else if (!id.IsValid())
            la.SetValueForKey("Id", Value(std::to_string(index)));
        // Control points sat at the element's top; they move into its geometry.
        const Value points = la.GetValueForKey("ControlPoints");
        if (points.IsValid()) {
            Dictionary geometry = la.GetValueForKey("Geometry").AsDictionary();
            geometry.SetValueForKey("PositiveControlPoints", points);
            la.SetValueForKey("Geometry", Value(geometry));
            la.RemoveValueForKey("ControlPoints");
        }
        const Value enabled = la.GetValueForKey("Enabled");
        if (enabled.IsValid()) {
            Dictionary options = la.GetValueForKey("Options").AsDictionary();
            options.SetValueForKey("Disabled", Value(!enabled.AsBool()));
            la.SetValueForKey("Options", Value(options));
            la.RemoveValueForKey("Enabled");
        }
        converted.Append(Value(la));
        ++index;
    }
    parameters.SetValueForKey("LocalParameters", Value(converted));
}

Dictionary ConvertFromLMFv1ToLMFv2_Throw(const Dictionary& parameters)
{
    Dictionary out(parameters, true);
    const Value list = parameters.GetValueForKey("LocalParameters");
    if (!list.IsValid())
        return out;
    if (list.GetType() != Value::kValueArray)
        throw std::invalid_argument("LocalParameters is not an array");
    ValueArray v2;
    for (const Value& element : list.AsValueArray()) {
        bool ok = false;
        const Dictionary la = element.AsDictionary(&ok);
        if (!ok)
            throw std::invalid_argument("a local adjustment is not a dictionary");
        const Dictionary geometry = la.GetValueForKey("Geometry").AsDictionary(&ok);
        if (!ok)
            throw std::invalid_argument("local adjustment " + la.GetValueForKey("Id").AsString() + " has no geometry");
        Dictionary converted(la, true);
        ValueArray items;
        Dictionary background;
        background.SetValueForKey("Type", Value("Background"));
        const Value opacity = geometry.GetValueForKey("BackgroundOpacity");
        background.SetValueForKey("MaskValue", opacity.IsValid() ? opacity : Value(0.0));
        background.SetValueForKey("UIParams", Value(Dictionary()));
        items.Append(Value(background));
        for (const Value& cp : geometry.GetValueForKey("PositiveControlPoints").AsValueArray()) {
            Dictionary item = cp.AsDictionary(&ok);
            if (!ok)
                throw std::invalid_argument("a control point is not a dictionary");
            item.SetValueForKey("Type", Value("RadialGradient"));
            if (!item.GetValueForKey("ReferenceColorPoint").IsValid())
                item.SetValueForKey("ReferenceColorPoint", point(item.GetValueForKey("Center")));
            if (!item.GetValueForKey("MaskValue").IsValid())
                item.SetValueForKey("MaskValue", Value(1.0));
            items.Append(Value(item));
        }
        for (const Value& cl : geometry.GetValueForKey("PositiveControlLines").AsValueArray()) {
            Dictionary item = cl.AsDictionary(&ok);
            if (!ok)
                throw std::invalid_argument("a control line is not a dictionary");
            item.SetValueForKey("Type", Value("AxialGradient"));
            if (!item.GetValueForKey("MaskValue").IsValid())
                item.SetValueForKey("MaskValue", Value(1.0));
            items.Append(Value(item));
        }
        for (const Value& e : geometry.GetValueForKey("Elements").AsValueArray()) {
            Dictionary item = e.AsDictionary(&ok);
            if (!ok)
                throw std::invalid_argument("a geometry element is not a dictionary");
            if (!item.GetValueForKey("MaskValue").IsValid())
                item.SetValueForKey("MaskValue", item.GetValueForKey("Opacity").IsValid() ? item.GetValueForKey("Opacity") : Value(1.0));
            items.Append(Value(item));
        }
        converted.SetValueForKey("Geometry", Value(items));
        v2.Append(Value(converted));
    }
    out.RemoveValueForKey("LocalParameters");
    out.SetValueForKey("LocalParametersV2", Value(v2));
    return out;
}

} // namespace Orv
