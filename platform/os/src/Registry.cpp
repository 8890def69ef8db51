#include "os/Registry.h"

#include "IniFile.h"
#include "os/KnownFolders.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace os::registry {
namespace {

// Writers of this process are serialised; other processes replace the file
// atomically, so a reader always sees a whole file.
std::mutex& writeMutex()
{
    static std::mutex m;
    return m;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::vector<std::string> splitKey(std::string_view path)
{
    std::vector<std::string> parts;
    std::string current;
    for (const char c : path) {
        if (c == '\\' || c == '/') {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

std::optional<KeyLocation> locateParts(Hive hive, std::vector<std::string> parts)
{
    if (!parts.empty() && equalsNoCase(parts.front(), "Software"))
        parts.erase(parts.begin());
    if (hive == Hive::LocalMachine && !parts.empty() && equalsNoCase(parts.front(), "WOW6432Node"))
        parts.erase(parts.begin());
    if (parts.empty())
        return std::nullopt;

    const fs::path root = hive == Hive::CurrentUser ? roamingAppDataFolder() : commonAppDataFolder();
    if (root.empty())
        return std::nullopt;

    KeyLocation location;
    if (parts.size() == 1) {
        location.file = root / (parts[0] + ".conf");
    } else {
        location.file = root / parts[0] / (parts[1] + ".conf");
        for (size_t i = 2; i < parts.size(); ++i)
            location.group += (location.group.empty() ? "" : "/") + parts[i];
    }
    return location;
}

std::string fullKey(const KeyLocation& location, std::string_view name)
{
    return location.group.empty() ? std::string(name) : location.group + "/" + std::string(name);
}

} // namespace

std::optional<KeyLocation> locateKey(Hive hive, std::string_view keyPath)
{
    return locateParts(hive, splitKey(keyPath));
}

std::optional<KeyLocation> locateKey(std::string_view fullKeyPath)
{
    auto parts = splitKey(fullKeyPath);
    if (parts.empty())
        return std::nullopt;
    Hive hive;
    if (equalsNoCase(parts.front(), "HKEY_CURRENT_USER") || equalsNoCase(parts.front(), "HKCU"))
        hive = Hive::CurrentUser;
    else if (equalsNoCase(parts.front(), "HKEY_LOCAL_MACHINE") || equalsNoCase(parts.front(), "HKLM"))
        hive = Hive::LocalMachine;
    else
        return std::nullopt;
    parts.erase(parts.begin());
    return locateParts(hive, std::move(parts));
}

bool keyExists(Hive hive, std::string_view keyPath)
{
    const auto location = locateKey(hive, keyPath);
    if (!location)
        return false;
    IniFile ini;
    if (!ini.load(location->file))
        return false;
    return location->group.empty() || ini.hasGroup(location->group);
}

std::optional<std::string> readValue(Hive hive, std::string_view keyPath, std::string_view name)
{
    const auto location = locateKey(hive, keyPath);
    if (!location)
        return std::nullopt;
    IniFile ini;
    if (!ini.load(location->file))
        return std::nullopt;
    return ini.value(fullKey(*location, name));
}

bool writeValue(Hive hive, std::string_view keyPath, std::string_view name, std::string_view value,
                WriteMode mode)
{
    const auto location = locateKey(hive, keyPath);
    if (!location || name.empty())
        return false;
    std::lock_guard lock(writeMutex());
    IniFile ini;
    const bool loaded = ini.load(location->file);
    if (mode == WriteMode::ExistingKey) {
        const bool exists = loaded && (location->group.empty() || ini.hasGroup(location->group));
        if (!exists)
            return false;
    } else if (!loaded) {
        std::error_code ec;
        if (fs::exists(location->file, ec))
            return false; // there, but unreadable: do not replace it with an empty file
    }
    ini.setValue(fullKey(*location, name), std::string(value));
    return ini.save(location->file);
}

} // namespace os::registry
