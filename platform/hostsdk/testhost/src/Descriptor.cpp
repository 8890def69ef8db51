/*
 * Stores keyed, typed values in the order in which their keys were first put, one entry to a key.
 * The typed getters go through find and give nullopt for a missing key or a value of another kind,
 * while text also turns UTF-16 into UTF-8. The four-character helpers convert between key codes
 * and readable names.
 */
#include "testhost/Descriptor.h"

#include <hostsdk/PluginSuites.h>

#include <algorithm>
#include <cctype>
#include <codecvt>
#include <locale>

namespace testhost {

static_assert(Descriptor::hostTypeIntegerCode == hostTypeInteger && Descriptor::hostTypeTextCode == hostTypeText &&
              Descriptor::hostTypeStringCode == hostTypeString && Descriptor::hostTypeUnicodeCode == hostTypeUnicode);

namespace {

std::string toUtf8(const std::u16string& text)
{
    std::wstring_convert<std::codecvt_utf8_utf16<char16_t>, char16_t> convert;
    return convert.to_bytes(text);
}

} // namespace

void Descriptor::put(HostKey key, HostKey type, Value value)
{
    // Replacing in place keeps the entry's position, which matters to readers that walk the
    // entries by index, and keeps keys unique.
    for (Entry& entry : entries_)
        if (entry.key == key) {
            entry.type = type;
            entry.value = std::move(value);
            return;
        }
    entries_.push_back(Entry{key, type, std::move(value)});
}

void Descriptor::remove(HostKey key)
{
    std::erase_if(entries_, [key](const Entry& e) { return e.key == key; });
}

const Descriptor::Entry* Descriptor::find(HostKey key) const
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.key == key; });
    // The pointer refers into entries_, so use it before the next put or remove.
    return it == entries_.end() ? nullptr : &*it;
}

std::optional<std::int32_t> Descriptor::integer(HostKey key) const
{
    const Entry* entry = find(key);
    if (!entry || !std::holds_alternative<std::int32_t>(entry->value))
        return std::nullopt;
    return std::get<std::int32_t>(entry->value);
}

std::optional<std::string> Descriptor::text(HostKey key) const
{
    const Entry* entry = find(key);
    if (!entry)
        return std::nullopt;
    if (const auto* s = std::get_if<std::string>(&entry->value))
        return *s;
    if (const auto* u = std::get_if<std::u16string>(&entry->value))
        return toUtf8(*u);
    return std::nullopt;
}

std::string Descriptor::describe() const
{
    std::string out;
    for (const Entry& entry : entries_) {
        out += "'" + fourCharText(entry.key) + "' " + fourCharText(entry.type) + " ";
        if (const auto* i = std::get_if<std::int32_t>(&entry.value))
            out += std::to_string(*i);
        else
            out += "\"" + text(entry.key).value_or("") + "\"";
        out += "\n";
    }
    return out;
}

std::string fourCharText(HostKey key)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        // The highest byte comes first. The unsigned cast keeps std::isprint within its domain for
        // bytes above 127.
        const auto c = static_cast<unsigned char>(key >> shift);
        text += std::isprint(c) ? static_cast<char>(c) : '?';
    }
    return text;
}

HostKey fourCharCode(const std::string& text)
{
    // Text of another length gives 0, so 0 has to be read as no code.
    if (text.size() != 4)
        return 0;
    return HOST_FOURCC(text[0], text[1], text[2], text[3]);
}

} // namespace testhost
