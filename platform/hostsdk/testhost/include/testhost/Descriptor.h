#pragma once

#include <hostsdk/PluginTypes.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace testhost {

// A descriptor as the test host keeps it: keys in the order they were
// stored, each with a type (hostType...) and a value. Texts are UTF-8;
// Unicode texts are kept as UTF-16.
class Descriptor {
public:
    using Value = std::variant<std::int32_t, std::string, std::u16string>;
    struct Entry {
        HostKey key = 0;
        HostKey type = 0;
        Value value;
        bool operator==(const Entry&) const = default;
    };

    void putInteger(HostKey key, std::int32_t value) { put(key, hostTypeIntegerCode, value); }
    void putText(HostKey key, std::string text) { put(key, hostTypeTextCode, std::move(text)); }
    void putString(HostKey key, std::string text) { put(key, hostTypeStringCode, std::move(text)); }
    void putUnicode(HostKey key, std::u16string text) { put(key, hostTypeUnicodeCode, std::move(text)); }
    void remove(HostKey key);

    bool has(HostKey key) const { return find(key) != nullptr; }
    const Entry* find(HostKey key) const;
    std::optional<std::int32_t> integer(HostKey key) const;
    // Text of any kind (Unicode converted to UTF-8).
    std::optional<std::string> text(HostKey key) const;
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

    // One line per key: 'code' type value.
    std::string describe() const;
    bool operator==(const Descriptor&) const = default;

    // Codes of hostsdk/PluginSuites.h, as constants.
    static constexpr HostKey hostTypeIntegerCode = HOST_FOURCC('l', 'o', 'n', 'g');
    static constexpr HostKey hostTypeTextCode = HOST_FOURCC('T', 'E', 'X', 'T');
    static constexpr HostKey hostTypeStringCode = HOST_FOURCC('s', 't', 'r', 'g');
    static constexpr HostKey hostTypeUnicodeCode = HOST_FOURCC('u', 't', 'x', 't');

private:
    void put(HostKey key, HostKey type, Value value);
    std::vector<Entry> entries_;
};

std::string fourCharText(HostKey key);
// "abcd" to its code; 0 unless four characters.
HostKey fourCharCode(const std::string& text);

} // namespace testhost
