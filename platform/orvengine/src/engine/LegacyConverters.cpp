/*
 * Brings stored parameters of older forms into the current one. Serialized text is read line by
 * line into a tree of mutable nodes, which toValue turns into engine values once the whole text
 * has been accepted, so a bad line yields no partial result. The other converters work on
 * dictionaries: they rename and move members of the Zozura and local adjustment parameters, in
 * place or, for the step to LocalParametersV2, on a copy. The text reader reports failure by
 * returning false, the V2 step by throwing.
 */
#include "orvengine/LegacyConverters.h"

#include "engine/EngineLog.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Orv {

namespace {

constexpr const char* kSerialHeader = "VELSERIAL 1";
// Steps of one path below its root (keys and indices); the values are built
// and released recursively, so deeper text is refused. Real parameters nest
// a handful of levels.
constexpr std::size_t kMaxSerialDepth = 64;

// Reads one type letter, a colon and the value: "i:42" gives the integer 42. The first colon
// decides, so "s:a:b" is the string "a:b" and "s:" is an empty string.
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
        // The end test refuses trailing text such as "12x". The test for empty text is needed as
        // well, because strtol reads nothing there and leaves the end pointer on the terminator,
        // just as after a complete number.
        if (text.empty() || *end || v < INT32_MIN || v > INT32_MAX)
            return false;
        out = Value(std::int32_t(v));
        return true;
    }
    case 'u': {
        const unsigned long v = std::strtoul(text.c_str(), &end, 10);
        // strtoul accepts a minus sign and wraps the number around, so "-1" has to be refused by
        // its first character.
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

// Moves a member of a dictionary value to the top level under a new name.
void upgradeZozura(Dictionary& p)
{
    bool ok = false;
    Dictionary legacy = p.GetValueForKey("ZozuraLumoParams").AsDictionary(&ok);
    // LegacyVersion marks the old layout. It is removed below, so parameters that were already
    // converted leave here unchanged.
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
        // Filters and Geometry become top-level values as they are, while DoubleExposure is
        // wrapped in a dictionary that holds it under its own name.
        Dictionary d;
        d.SetValueForKey("DoubleExposure", doubleExposure);
        p.SetValueForKey("ZozuraLumoDoubleExposureParams", Value(d));
    }
    for (const char* k : {"LegacyVersion", "Filters", "Geometry", "DoubleExposure"})
        legacy.RemoveValueForKey(k);
    // What is left of the old dictionary goes back without the marker and the moved members.
    p.SetValueForKey("ZozuraLumoParams", Value(legacy));
}

Value point(const Value& v) { return v; }

std::vector<std::string> split(const std::string& s, char c)
{
    std::vector<std::string> parts;
    std::string part;
    // Empty parts in the middle are kept: "a..b" gives three parts, and parsePathPart then refuses
    // the empty one.
    std::istringstream in(s);
    while (std::getline(in, part, c))
        parts.push_back(part);
    return parts;
}

// The values of serialized text, built line by line before they become
// immutable engine values.
struct SerialNode {
    // A node starts as kUnset and gets its kind once, from the first path that goes through it or
    // ends at it. The kind tells which of the three fields below counts.
    enum Kind { kUnset, kLeaf, kDictionary, kArray } kind = kUnset;
    Value leaf;
    std::map<std::string, SerialNode> members;
    std::vector<SerialNode> elements;
};

struct SerialTree {
    // Roots that no line mentions stay kUnset; that is how a missing UI section is told from one
    // with members.
    SerialNode info, engine, ui;
    std::vector<SerialNode> errors;
};

// One step of a path: a dictionary key, or an array index ("[n]").
struct PathStep {
    std::string key;
    std::size_t index = 0;
    bool isIndex = false;
};

bool parseIndex(const std::string& digits, std::size_t& index)
{
    // Nine digits at most keep the number below 1000000000, so stoul can neither overflow nor meet
    // a character it would throw on.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    index = std::stoul(digits);
    return true;
}

// "name" or "name[i][j]..." appended as steps.
bool parsePathPart(const std::string& part, std::vector<PathStep>& steps)
{
    // "Points[0][2]" becomes the key Points, the index 0 and the index 2. A part that starts with
    // a bracket has no key and is refused.
    const auto bracket = part.find('[');
    const std::string key = part.substr(0, bracket);
    if (key.empty() || key.find(']') != std::string::npos)
        return false;
    steps.push_back({key, 0, false});
    std::size_t pos = bracket;
    while (pos != std::string::npos && pos < part.size()) {
        const auto close = part.find(']', pos);
        // After a closing bracket another opening one must follow or the part must end, so "a[1]x"
        // fails here.
        if (part[pos] != '[' || close == std::string::npos)
            return false;
        PathStep step;
        step.isIndex = true;
        if (!parseIndex(part.substr(pos + 1, close - pos - 1), step.index))
            return false;
        steps.push_back(step);
        pos = close + 1;
    }
    return true;
}

// The node a step leads to, made when missing. Null when the step does not
// fit the node's kind or skips an array element (elements come in order).
SerialNode* child(SerialNode& node, const PathStep& step)
{
    const SerialNode::Kind kind = step.isIndex ? SerialNode::kArray : SerialNode::kDictionary;
    // The first step through a new node fixes its kind; a later line that treats the same node
    // differently, such as "a[0]" after "a.b", gets null.
    if (node.kind == SerialNode::kUnset)
        node.kind = kind;
    if (node.kind != kind)
        return nullptr;
    if (!step.isIndex)
        return &node.members[step.key];
    if (step.index > node.elements.size())
        return nullptr;
    // Growing the vector may move its elements. That does no harm, since setAt holds a pointer to
    // the parent alone at this point and takes the element's address afterwards.
    if (step.index == node.elements.size())
        node.elements.emplace_back();
    return &node.elements[step.index];
}

// Every path names one value once, so no line silently replaces another.
bool setAt(SerialNode& root, const std::vector<PathStep>& steps, const Value& v)
{
    // Callers pass at least one step, so a root itself does not become a leaf. On failure the
    // nodes made on the way stay in the tree, which the caller then discards.
    SerialNode* node = &root;
    for (const PathStep& step : steps)
        if (!(node = child(*node, step)))
            return false;
    // This refuses a repeated path, and also "a" after "a.b", where the node is already a
    // dictionary.
    if (node->kind != SerialNode::kUnset)
        return false;
    node->kind = SerialNode::kLeaf;
    node->leaf = v;
    return true;
}

Value toValue(const SerialNode& node)
{
    switch (node.kind) {
    case SerialNode::kLeaf: return node.leaf;
    case SerialNode::kArray: {
        ValueArray a;
        for (const SerialNode& e : node.elements)
            a.Append(toValue(e));
        return Value(a);
    }
    // Unset nodes take this branch too: a root without lines and a gap in the error list become
    // empty dictionaries.
    default: {
        Dictionary d;
        for (const auto& [key, member] : node.members)
            d.SetValueForKey(key, toValue(member));
        return Value(d);
    }
    }
}

// One "<path>=<type>:<value>" line into the tree; false with the problem.
bool readSerialLine(const std::string& line, SerialTree& tree, std::string& problem)
{
    // The default problem text; only the depth check replaces it.
    problem = "is malformed";
    // The first equals sign splits the line, so a value may contain further ones: "UI.name=s:a=b"
    // gives the string "a=b".
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    Value v;
    if (!parseScalar(line.substr(eq + 1), v))
        return false;
    const std::vector<std::string> parts = split(line.substr(0, eq), '.');
    if (parts.size() < 2)
        return false;
    SerialNode* root = nullptr;
    std::size_t first = 1;
    if (parts[0] == "Info") {
        root = &tree.info;
    } else if (parts[0] == "Engine") {
        root = &tree.engine;
    } else if (parts[0] == "UI") {
        root = &tree.ui;
    } else if (parts[0] == "Errors" && parts.size() >= 3) {
        std::size_t index = 0;
        // The bound on the index limits how far a single line can grow the list below.
        if (!parseIndex(parts[1], index) || index > 1000)
            return false;
        // Error indices may come in any order, unlike array elements. "Errors.3.code" as the first
        // error line makes four entries, three of them still unset. The pointer is taken after the
        // resize, which may move the entries.
        if (tree.errors.size() <= index)
            tree.errors.resize(index + 1);
        root = &tree.errors[index];
        first = 2;
    } else {
        return false;
    }
    std::vector<PathStep> steps;
    for (std::size_t i = first; i < parts.size(); ++i)
        if (!parsePathPart(parts[i], steps))
            return false;
    // Steps are counted and not parts, because one part such as "a[0][1]" adds three levels.
    if (steps.size() > kMaxSerialDepth) {
        problem = "nests deeper than " + std::to_string(kMaxSerialDepth) + " levels";
        return false;
    }
    // split drops a trailing empty part; a path ending in '.' is malformed.
    if (line[eq - 1] == '.')
        return false;
    return setAt(*root, steps, v);
}

bool readSerialText(const std::string& text, SerialTree& tree)
{
    std::istringstream in(text);
    std::string line;
    // The first line must match the header as a whole, apart from the carriage return that a file
    // with Windows line ends leaves behind.
    if (!std::getline(in, line) || (line != kSerialHeader && line != std::string(kSerialHeader) + "\r"))
        return false;
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::string problem;
        if (!readSerialLine(line, tree, problem)) {
            ORVENGINE_LOG(engine::kLogWarning, "Serialized parameters: line %d %s", number, problem.c_str());
            return false;
        }
    }
    return true;
}

// A block entry of an older generation keeps its serialized text in
// "Engine"."binary"; it arrives as the JSON of a block of that one entry.
bool binaryOfBlockEntry(const std::string& text, std::string& serial)
{
    // Parsing runs with exceptions turned off; text that is no JSON comes back as a discarded
    // value.
    const nlohmann::json block = nlohmann::json::parse(text, nullptr, false);
    if (block.is_discarded() || !block.is_object())
        return false;
    const auto list = block.find("OrvNonDestructiveData");
    if (list == block.end() || !list->is_array() || list->size() != 1 || !list->front().is_object())
        return false;
    const auto parameters = list->front().find("Engine");
    if (parameters == list->front().end() || !parameters->is_object())
        return false;
    const auto binary = parameters->find("binary");
    if (binary == parameters->end() || !binary->is_string()) {
        ORVENGINE_LOG(engine::kLogWarning, "Block entry without serialized parameters in Engine.binary");
        return false;
    }
    serial = binary->get<std::string>();
    return true;
}

// A preset of an older multi-preset file begins with its slot line, which
// holds "__SLOTNAME"; the text proper follows it.
std::string withoutSlotLine(const std::string& text)
{
    const auto end = text.find('\n');
    if (text.substr(0, end).find("__SLOTNAME") == std::string::npos)
        return text;
    // Text without a line break that holds the marker is a slot line and nothing more, so nothing
    // remains of it.
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}

} // namespace

bool VelSerializedParamToFwkParam(const std::string& text, Dictionary& out)
{
    // The length is checked first, before the text is copied or parsed.
    if (text.size() > kMaxStoredParametersSize) {
        ORVENGINE_LOG(engine::kLogWarning, "Serialized parameters of %zu bytes are longer than the %zu bytes read",
                      text.size(), kMaxStoredParametersSize);
        return false;
    }
    std::string serial;
    const std::string body = withoutSlotLine(text);
    // This looks at the beginning only; readSerialText checks the complete header line. Text of
    // the other form is handed on as it came, with no slot line removed.
    if (body.starts_with(kSerialHeader))
        serial = body;
    else if (!binaryOfBlockEntry(text, serial))
        return false;
    SerialTree tree;
    if (!readSerialText(serial, tree))
        return false;
    const Value info = toValue(tree.info);
    // A plug-in name is required; an Info section that is missing altogether fails here too, as an
    // empty dictionary.
    if (info.AsDictionary().GetValueForKey("pluginName").AsString().empty()) {
        ORVENGINE_LOG(engine::kLogWarning, "Serialized parameters without Info.pluginName");
        return false;
    }
    Dictionary entry;
    entry.SetValueForKey("Info", info);
    entry.SetValueForKey("Engine", toValue(tree.engine));
    // UI is left out when the text has none, whereas Engine and Errors are present even when
    // empty.
    if (tree.ui.kind != SerialNode::kUnset)
        entry.SetValueForKey("UI", toValue(tree.ui));
    ValueArray errorList;
    for (const SerialNode& e : tree.errors)
        errorList.Append(toValue(e));
    entry.SetValueForKey("Errors", Value(errorList));
    ValueArray data;
    data.Append(Value(entry));
    // The first write to the caller's dictionary; each failure above leaves it as it was.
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
    // Parameters whose list is missing or of another type stay untouched.
    if (list.GetType() != Value::kValueArray)
        return;
    ValueArray converted;
    std::int32_t index = 0;
    for (const Value& element : list.AsValueArray()) {
        bool ok = false;
        Dictionary la = element.AsDictionary(&ok);
        if (!ok) {
            // An element that is no dictionary passes through unchanged but still counts, so that
            // the ids made from the index below match positions in the list.
            converted.Append(element);
            ++index;
            continue;
        }
        // Ids were numbers; they are decimal strings now.
        const Value id = la.GetValueForKey("Id");
        // The number 7 becomes "7". An element without an id gets its position, so the third one
        // becomes "2"; ids of other types stay.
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
            // The flag changes its sense along with its place: Enabled true becomes Disabled
            // false. Without an Enabled key the options stay as they are.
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
    // The work is done on a new dictionary, so an exception leaves the caller's parameters whole.
    // Without LocalParameters the copy is returned as it is.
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
        // The geometry becomes one flat list: the background first, then control points, control
        // lines and other elements, in the order they had.
        ValueArray items;
        Dictionary background;
        background.SetValueForKey("Type", Value("Background"));
        const Value opacity = geometry.GetValueForKey("BackgroundOpacity");
        // A missing background opacity counts as 0, while the other items below default to 1.
        background.SetValueForKey("MaskValue", opacity.IsValid() ? opacity : Value(0.0));
        background.SetValueForKey("UIParams", Value(Dictionary()));
        items.Append(Value(background));
        for (const Value& cp : geometry.GetValueForKey("PositiveControlPoints").AsValueArray()) {
            Dictionary item = cp.AsDictionary(&ok);
            if (!ok)
                throw std::invalid_argument("a control point is not a dictionary");
            item.SetValueForKey("Type", Value("RadialGradient"));
            // A control point without a reference color point of its own takes the color at its
            // center.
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
            // These elements bring their own Type. The mask value comes from MaskValue, else from
            // Opacity, else it is 1.
            if (!item.GetValueForKey("MaskValue").IsValid())
                item.SetValueForKey("MaskValue", item.GetValueForKey("Opacity").IsValid() ? item.GetValueForKey("Opacity") : Value(1.0));
            items.Append(Value(item));
        }
        converted.SetValueForKey("Geometry", Value(items));
        v2.Append(Value(converted));
    }
    // The old list goes, so the result does not carry the same adjustments in two forms.
    out.RemoveValueForKey("LocalParameters");
    out.SetValueForKey("LocalParametersV2", Value(v2));
    return out;
}

} // namespace Orv
