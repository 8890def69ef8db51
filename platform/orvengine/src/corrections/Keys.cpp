/*
 * Matches declared key paths against nested parameter dictionaries, strictly for validation and
 * leniently for rendering. validateKeys walks each path from the root, fans out over arrays and
 * stops at the first bad value. KeyReader instead looks at one place; at and elements hand out
 * readers for deeper places, each carrying its path so that a bare name still finds its
 * declaration. Readers keep a pointer to the key list, so that list must outlive them. The
 * documentation table is printed from the same declarations.
 */
#include "corrections/Keys.h"

#include "engine/EngineLog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace Orv::render {

// "HSLHueSlices[]/HSLHue" gives "HSLHue"; a path without a slash is its own name.
std::string Key::name() const
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The brackets stay in the place: "HSLHueSlices[]/HSLHue" gives "HSLHueSlices[]".
std::string Key::place() const
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<Key> keysAt(std::initializer_list<std::string> places, const std::vector<KeySpec>& specs)
{
    std::vector<Key> keys;
    // Each spec is copied anew per place, so one place's prefix does not leak into the next. The
    // result lists all specs of the first place, then all of the second.
    for (const std::string& place : places)
        for (Key k : specs) {
            if (!place.empty())
                k.path = place + "/" + k.path;
            keys.push_back(std::move(k));
        }
    return keys;
}

KeySpec slider(std::string name, std::string effect)
{
    return {std::move(name), KeyKind::Number, -100, 100, 0, std::move(effect)};
}

namespace {

// Takes the address of the container a value holds.
class ContainerOf final : public Value::Visitor {
public:
    // These point into the visited value and own nothing; each stays null unless its own visit
    // method runs.
    const Dictionary* dictionary = nullptr;
    const ValueArray* list = nullptr;

    bool VisitDictionary(const Dictionary& value) override
    {
        dictionary = &value;
        return true;
    }
    bool VisitValueArray(const ValueArray& value) override
    {
        list = &value;
        return true;
    }
    bool VisitSharedPointer(const std::shared_ptr<ISharedPointerValue>&) override { return false; }
    bool VisitObject(Object*) override { return false; }
    bool VisitString(const char*) override { return false; }
    bool VisitByteArray(const ByteArray&) override { return false; }
    bool VisitPointer(void*) override { return false; }
    bool VisitDouble(double) override { return false; }
    bool VisitUnsignedInt(std::uint32_t) override { return false; }
    bool VisitInt(std::int32_t) override { return false; }
    bool VisitBool(bool) override { return false; }
    bool VisitInvalid() override { return false; }
};

} // namespace

const Dictionary* dictionaryIn(const Value& value)
{
    // The kind is tested first, so the visitor only ever runs on a dictionary.
    if (value.GetType() != Value::kDictionary)
        return nullptr;
    ContainerOf container;
    value.Accept(container);
    return container.dictionary;
}

const ValueArray* listIn(const Value& value)
{
    if (value.GetType() != Value::kValueArray)
        return nullptr;
    ContainerOf container;
    value.Accept(container);
    return container.list;
}

void addKeys(std::vector<Key>& keys, const std::vector<Key>& more)
{
    // The two vectors must be different objects: insert may not take a range from the vector it
    // grows.
    keys.insert(keys.end(), more.begin(), more.end());
}

namespace {

bool isNumber(const Value& v)
{
    // A bool is no number here, so true is refused where 1 is accepted.
    const auto t = v.GetType();
    return t == Value::kInt || t == Value::kUnsignedInt || t == Value::kDouble;
}

bool isInteger(const Value& v)
{
    return v.GetType() == Value::kInt || v.GetType() == Value::kUnsignedInt;
}

// A path with n slashes gives n + 1 steps, so an empty path still gives one empty step.
std::vector<std::string> split(const std::string& path)
{
    std::vector<std::string> steps;
    std::string::size_type from = 0;
    while (true) {
        const auto slash = path.find('/', from);
        steps.push_back(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos)
            return steps;
        from = slash + 1;
    }
}

std::string text(double x)
{
    std::ostringstream s;
    // Ten significant digits without trailing zeros: 100 prints as "100" and 0.5 as "0.5".
    s << std::setprecision(10) << x;
    return s.str();
}

// The problem with one value of its declared kind, empty when there is none.
std::string problem(const Key& key, const std::string& where, const Value& v)
{
    switch (key.kind) {
    case KeyKind::Number:
    case KeyKind::Integer: {
        // An integer key refuses a double even when it is whole, such as 3.0, while a number key
        // takes integers too.
        if (key.kind == KeyKind::Integer ? !isInteger(v) : !isNumber(v))
            return where + (key.kind == KeyKind::Integer ? " must be an integer" : " must be a number");
        const double x = v.AsDouble();
        // NaN compares false with both bounds and would pass the range test, so finiteness is
        // tested first. The bounds themselves are allowed.
        if (!std::isfinite(x) || x < key.min || x > key.max)
            return where + " = " + text(x) + " is outside [" + text(key.min) + ", " + text(key.max) + "]";
        return {};
    }
    case KeyKind::Switch: return v.GetType() == Value::kBool ? std::string() : where + " must be a bool";
    case KeyKind::Text: return v.GetType() == Value::kString ? std::string() : where + " must be a string";
    case KeyKind::Point: {
        const ValueArray a = v.AsValueArray();
        // The tests run left to right, so the elements are read only once the kind and the count
        // of two are certain. The coordinates have no range.
        if (v.GetType() != Value::kValueArray || a.Count() != 2 || !isNumber(a.GetValueAtIndex(0)) ||
            !isNumber(a.GetValueAtIndex(1)))
            return where + " must be an array of two numbers";
        return {};
    }
    case KeyKind::List: return v.GetType() == Value::kValueArray ? std::string() : where + " must be an array";
    case KeyKind::Group: return v.GetType() == Value::kDictionary ? std::string() : where + " must be a dictionary";
    }
    return {};
}

// Whether the dictionary holds the key, with a value or without one (a JSON
// null, which gives no value at all).
bool holdsKey(const Dictionary& d, const std::string& name)
{
    // Keys arrive in ascending order and the walk goes on only while they sort before the name, so
    // the last key seen decides. Looking for "b" among a, b, c stops at b with true; looking for
    // "bb" stops at c with false.
    bool found = false;
    d.Apply(IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Value&) {
        found = key == name;
        return key < name;
    });
    return found;
}

// Calls `visit` for every value the path names, with the path written out
// (array elements by index); false as soon as a call returns false. A key
// that is there without a value is visited too: it holds no value of its kind.
bool forEachValue(const Value& at, const std::vector<std::string>& steps, std::size_t step, const std::string& where,
                  const std::function<bool(const Value&, const std::string&)>& visit)
{
    // A missing value is no problem: every key is optional, and the rest of its path is skipped.
    if (!at.IsValid())
        return true;
    if (step == steps.size())
        return visit(at, where);
    std::string name = steps[step];
    // A step such as "HSLHueSlices[]" is cut to the real dictionary key and fans out over the
    // array below.
    const bool each = name.size() > 2 && name.compare(name.size() - 2, 2, "[]") == 0;
    if (each)
        name.resize(name.size() - 2);
    // Read in place: a list of many elements is walked once per key.
    const Dictionary* d = dictionaryIn(at);
    if (!d)
        return true; // the group itself is checked by its own declaration
    const Value inner = d->GetValueForKey(name);
    const std::string here = where.empty() ? name : where + "/" + name;
    if (!each) {
        // Only the last step reports a key without a value. Visiting the invalid value makes
        // problem() complain about its kind; a null further up the path is passed over as missing.
        if (!inner.IsValid() && step + 1 == steps.size() && holdsKey(*d, name))
            return visit(inner, here);
        return forEachValue(inner, steps, step + 1, here, visit);
    }
    const ValueArray* elements = listIn(inner);
    // A value that is no array is left to the list's own declaration, so this path raises no
    // second complaint.
    if (!elements)
        return true;
    // The index appears only in the message, as in "HSLHueSlices[2]/HSLHue".
    std::size_t index = 0;
    for (const Value& element : *elements) {
        if (!forEachValue(element, steps, step + 1, here + "[" + std::to_string(index) + "]", visit))
            return false;
        ++index;
    }
    return true;
}

} // namespace

// Problems come in the order of the declarations, not of the dictionary. Keys nobody declared are
// not noticed, and reason is left untouched on success.
bool validateKeys(const IReadableDictionary& parameters, const std::vector<Key>& keys, std::string& reason)
{
    // Wrapping the root in a Value lets the recursion treat the top like any inner dictionary.
    const Value root{Dictionary(parameters, false)};
    for (const Key& key : keys) {
        const bool fine = forEachValue(root, split(key.path), 0, {}, [&](const Value& v, const std::string& where) {
            const std::string p = problem(key, where, v);
            if (p.empty())
                return true;
            reason = p;
            return false;
        });
        if (!fine)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

KeyReader::KeyReader(const std::vector<Key>& keys, const IReadableDictionary& dictionary, std::string place)
    : m_keys(&keys), m_dictionary(dictionary, false), m_place(std::move(place))
{
}

std::string KeyReader::pathOf(std::string_view name) const
{
    return m_place.empty() ? std::string(name) : m_place + "/" + std::string(name);
}

const Key& KeyReader::declared(std::string_view name) const
{
    // A reader at "HSLHueSlices[]" asked for "HSLHue" looks up "HSLHueSlices[]/HSLHue". The search
    // is linear, and the first declaration of a path wins.
    const std::string path = pathOf(name);
    for (const Key& k : *m_keys)
        if (k.path == path)
            return k;
    throw std::logic_error("undeclared parameter key " + path);
}

Value KeyReader::value(std::string_view name) const
{
    // Called only for its throw on an undeclared key; the value comes back unchecked.
    declared(name);
    return m_dictionary.GetValueForKey(std::string(name));
}

bool KeyReader::has(std::string_view name) const
{
    return m_dictionary.GetValueForKey(std::string(name)).IsValid();
}

bool KeyReader::isGroup(std::string_view name) const
{
    return m_dictionary.GetValueForKey(std::string(name)).GetType() == Value::kDictionary;
}

double KeyReader::number(std::string_view name) const
{
    const Key& k = declared(name);
    const Value v = m_dictionary.GetValueForKey(std::string(name));
    // A missing key is normal and gives the default silently; the cases below log a warning.
    if (!v.IsValid())
        return k.defaultValue;
    const char* where = k.path.c_str();
    if (!isNumber(v)) {
        ORVENGINE_LOG(engine::kLogWarning, "Parameter %s is not a number; using %g", where, k.defaultValue);
        return k.defaultValue;
    }
    const double x = v.AsDouble();
    // This must come before the range test, which NaN would slip through.
    if (!std::isfinite(x)) {
        ORVENGINE_LOG(engine::kLogWarning, "Parameter %s is not finite; using %g", where, k.defaultValue);
        return k.defaultValue;
    }
    if (x < k.min || x > k.max) {
        ORVENGINE_LOG(engine::kLogWarning, "Parameter %s = %g clamped to [%g, %g]", where, x, k.min, k.max);
        return std::clamp(x, k.min, k.max);
    }
    return x;
}

bool KeyReader::flag(std::string_view name) const
{
    const Key& k = declared(name);
    bool ok = false;
    // A value that gives no bool falls back without a warning, unlike in number(). Any nonzero
    // default counts as true.
    const bool b = m_dictionary.GetValueForKey(std::string(name)).AsBool(&ok);
    return ok ? b : k.defaultValue != 0.0;
}

std::string KeyReader::text(std::string_view name) const
{
    return value(name).AsString();
}

KeyReader KeyReader::at(std::string_view name) const
{
    // The name itself needs no declaration. If the group is missing, the new reader is empty and
    // its numbers and switches give their defaults.
    return KeyReader(*m_keys, m_dictionary.GetValueForKey(std::string(name)).AsDictionary(), pathOf(name));
}

std::vector<KeyReader> KeyReader::elements(std::string_view listName) const
{
    std::vector<KeyReader> out;
    // All elements share one place without an index, because declarations are written with "[]".
    // Warnings therefore name the list but not which element was at fault.
    const std::string place = pathOf(listName) + "[]";
    for (const Value& element : m_dictionary.GetValueForKey(std::string(listName)).AsValueArray())
        out.emplace_back(*m_keys, element.AsDictionary(), place);
    return out;
}

// ---------------------------------------------------------------------------

std::string keyTableRows(const std::vector<Key>& keys)
{
    // Keys of one name, kind, range and effect share a row that names every place.
    struct Row {
        // Points into the keys argument, at the first declaration of the row, which speaks for the
        // others.
        const Key* key;
        std::vector<std::string> places;
    };
    std::vector<Row> rows;
    for (const Key& k : keys) {
        // Everything but the place must agree. The same slider name with another effect text at a
        // second place gets a row of its own.
        const auto same = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
            return r.key->name() == k.name() && r.key->kind == k.kind && r.key->min == k.min && r.key->max == k.max &&
                   r.key->defaultValue == k.defaultValue && r.key->effect == k.effect;
        });
        // Rows keep the order of first appearance, and a place declared twice is listed once.
        if (same == rows.end())
            rows.push_back({&k, {k.place()}});
        else if (std::find(same->places.begin(), same->places.end(), k.place()) == same->places.end())
            same->places.push_back(k.place());
    }
    std::ostringstream out;
    for (const Row& r : rows) {
        const Key& k = *r.key;
        std::string where;
        for (const std::string& p : r.places)
            where += (where.empty() ? "" : ", ") + (p.empty() ? std::string("top") : "\"" + p + "\"");
        std::string what;
        switch (k.kind) {
        case KeyKind::Number:
        case KeyKind::Integer:
            // A range that covers all of int32 is no real limit, so the row leaves the bounds out.
            if (k.kind == KeyKind::Integer && k.min <= double(INT_MIN) && k.max >= double(INT_MAX))
                what = "integer, default " + text(k.defaultValue);
            else
                what = (k.kind == KeyKind::Integer ? "integer " : "") + text(k.min) + ".." + text(k.max) +
                       ", default " + text(k.defaultValue);
            break;
        case KeyKind::Switch: what = std::string("bool, default ") + (k.defaultValue != 0.0 ? "true" : "false"); break;
        case KeyKind::Text: what = "string"; break;
        case KeyKind::Point: what = "[x, y]"; break;
        case KeyKind::List: what = "array"; break;
        case KeyKind::Group: what = "dictionary"; break;
        }
        // The effect goes in as it is, so it must not contain a pipe or a line break, which would
        // split the table row.
        out << "| \"" << k.name() << "\" | " << where << " | " << what << " | " << k.effect << " |\n";
    }
    return out.str();
}

} // namespace Orv::render
