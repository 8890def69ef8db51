#pragma once

#include <orv/Value.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The parameter keys of the correction groups, each declared once: where it
// lies in the parameters, what it holds, its range, the value read when it
// is missing and a one-line effect. Validation, the lenient reading of the
// renders and the key table of docs/keys.md all come from these declarations.
namespace Orv::render {

enum class KeyKind {
    Number,  // a number within [min, max]
    Integer, // a whole number (int32 or uint32) within [min, max]
    Switch,  // a bool
    Text,    // a string
    Point,   // an array of two numbers
    List,    // an array
    Group,   // a dictionary
};

struct Key {
    // Dictionary keys joined by "/"; "[]" after a key stands for every
    // element of the array under it ("LocalParametersV2[]/Opacity").
    std::string path;
    KeyKind kind = KeyKind::Number;
    double min = 0.0;
    double max = 0.0;
    // What a reader gets when the key is missing or holds another kind.
    double defaultValue = 0.0;
    std::string effect;

    std::string name() const;  // the last step of the path
    std::string place() const; // the path before it ("" at the top)
};

// A key declared by its name alone (its path relative to where it is held),
// for the same keys at several places: keysAt gives one declaration per place.
using KeySpec = Key;
std::vector<Key> keysAt(std::initializer_list<std::string> places, const std::vector<KeySpec>& specs);
// A -100..100 slider, 0 when missing.
KeySpec slider(std::string name, std::string effect);

// The dictionary or the list a value holds, read in place (no copy of a
// container is made); null for a value of another kind. Valid while the
// value is.
const Dictionary* dictionaryIn(const Value& value);
const ValueArray* listIn(const Value& value);

// Appends the declarations of `more` to `keys`.
void addKeys(std::vector<Key>& keys, const std::vector<Key>& more);

// True when every value the declarations name has its kind and lies in its
// range; otherwise false with the first problem as the reason ("TamberParams/
// TamberContrast = 150 is outside [-100, 100]").
bool validateKeys(const IReadableDictionary& parameters, const std::vector<Key>& keys, std::string& reason);

// Reads the values of one place leniently: a value of the wrong kind gives
// the declared default, a number out of range is clamped, each with one
// warning line. Only declared keys may be read (anything else is a
// programming error and throws std::logic_error), so a key's range lives in
// its declaration alone.
class KeyReader {
public:
    // `place`: where `dictionary` lies in the parameters ("" for the top).
    KeyReader(const std::vector<Key>& keys, const IReadableDictionary& dictionary, std::string place = {});

    double number(std::string_view name) const;
    // A -100..100 slider as -1..1 (any declared number divided by 100).
    float slider(std::string_view name) const { return float(number(name) / 100.0); }
    // Declared switches: a value that is no bool gives the default.
    bool flag(std::string_view name) const;
    std::string text(std::string_view name) const;
    Value value(std::string_view name) const;
    // Whether the key is there, and whether it holds a dictionary (any key:
    // groups and lists need no declaration to be walked).
    bool has(std::string_view name) const;
    bool isGroup(std::string_view name) const;
    // The group below this place (empty when missing), or the elements of a list.
    KeyReader at(std::string_view name) const;
    std::vector<KeyReader> elements(std::string_view listName) const;
    const Dictionary& dictionary() const { return m_dictionary; }
    const std::string& place() const { return m_place; }

private:
    const Key& declared(std::string_view name) const;
    std::string pathOf(std::string_view name) const;

    const std::vector<Key>* m_keys;
    Dictionary m_dictionary; // a cheap, shared copy: a reader over a temporary group stays valid
    std::string m_place;
};

// The table of the keys in docs/keys.md: one row per key and kind, with the places
// that hold it.
std::string keyTableRows(const std::vector<Key>& keys);

} // namespace Orv::render
