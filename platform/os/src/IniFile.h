#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace os {

// An INI file in the layout that Qt's settings class writes on Linux, so that
// values written here are read there and the other way round:
// - top-level keys stand in the section [General], every other key under the
//   section named by its first component, the deeper components joined by '\';
// - key characters other than letters, digits, '_', '-' and '.' are written
//   as %XX (%UXXXX above Latin-1);
// - values are quoted when they hold separators or outer blanks, lists are
//   comma separated, a leading '@' is doubled.
// Values of other writers are kept verbatim when the file is rewritten.
class IniFile {
public:
    // Reads the file; false when it cannot be opened (a missing file gives an
    // empty, valid object as well as false).
    bool load(const std::filesystem::path& file);
    // Writes all entries through a temporary file that replaces the old one.
    bool save(const std::filesystem::path& file) const;

    // Full keys use '/' between groups, as Qt does ("Sub/Deep/name").
    std::optional<std::string> value(const std::string& key) const;
    void setValue(const std::string& key, const std::string& value);
    bool hasGroup(const std::string& group) const;
    std::vector<std::string> keys() const;
    // Drops every key of the group and of the groups below it; true when
    // there was one.
    bool removeGroup(const std::string& group);
    // Moves every key of the group and below to the other group, whose keys
    // are dropped first.
    void renameGroup(const std::string& from, const std::string& to);
    bool empty() const { return m_raw.empty(); }

    static std::vector<std::string> parseValue(const std::string& raw);
    static std::string formatValue(const std::string& value);
    static std::string escapeKey(const std::string& key);
    static std::string unescapeKey(const std::string& key);

private:
    std::map<std::string, std::string> m_raw; // full key -> value text as stored
};

} // namespace os
