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

// A key with the parts of its path that name it in the store.
struct ResolvedKey {
    KeyLocation location;
    fs::path root;                  // the hive's folder
    std::vector<std::string> parts; // maker, then product, then groups
};

std::optional<ResolvedKey> resolveParts(Hive hive, std::vector<std::string> parts)
{
    if (!parts.empty() && equalsNoCase(parts.front(), "Software"))
        parts.erase(parts.begin());
    if (hive == Hive::LocalMachine && !parts.empty() && equalsNoCase(parts.front(), "WOW6432Node"))
        parts.erase(parts.begin());
    if (parts.empty())
        return std::nullopt;

    ResolvedKey key;
    key.root = hive == Hive::CurrentUser ? roamingAppDataFolder() : commonAppDataFolder();
    if (key.root.empty())
        return std::nullopt;
    KeyLocation& location = key.location;
    if (parts.size() == 1) {
        location.file = key.root / (parts[0] + ".conf");
    } else {
        location.file = key.root / parts[0] / (parts[1] + ".conf");
        for (size_t i = 2; i < parts.size(); ++i)
            location.group += (location.group.empty() ? "" : "/") + parts[i];
    }
    key.parts = std::move(parts);
    return key;
}

std::optional<KeyLocation> locateParts(Hive hive, std::vector<std::string> parts)
{
    auto key = resolveParts(hive, std::move(parts));
    if (!key)
        return std::nullopt;
    return key->location;
}

// The names directly below a group of the file: values (no further '/') or
// groups (the next component).
std::vector<std::string> namesBelow(const IniFile& ini, const std::string& group, bool groups)
{
    const std::string prefix = group.empty() ? std::string() : group + "/";
    std::vector<std::string> names;
    for (const std::string& key : ini.keys()) {
        if (key.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = key.substr(prefix.size());
        const auto slash = rest.find('/');
        if (groups && slash != std::string::npos)
            names.push_back(rest.substr(0, slash));
        else if (!groups && slash == std::string::npos)
            names.push_back(rest);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// A maker's folder holds nothing but its products' files: once the last is
// gone the folder goes too.
void removeIfEmpty(const fs::path& folder)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec) && fs::is_empty(folder, ec))
        fs::remove(folder, ec);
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

bool removeKey(Hive hive, std::string_view keyPath)
{
    const auto key = resolveParts(hive, splitKey(keyPath));
    if (!key)
        return false;
    std::lock_guard lock(writeMutex());
    std::error_code ec;
    const KeyLocation& location = key->location;
    if (key->parts.size() == 1) {
        fs::remove(location.file, ec);
        if (ec)
            return false;
        fs::remove_all(key->root / key->parts[0], ec);
        return !ec;
    }
    if (key->parts.size() == 2) {
        fs::remove(location.file, ec);
        removeIfEmpty(location.file.parent_path());
        return !ec;
    }
    IniFile ini;
    if (!ini.load(location.file))
        return !fs::exists(location.file, ec);
    if (!ini.removeGroup(location.group))
        return true;
    if (!ini.empty())
        return ini.save(location.file);
    // A key holds values or nothing at all: once the last group is gone the
    // file goes, and with it the maker's folder when that is empty.
    fs::remove(location.file, ec);
    removeIfEmpty(location.file.parent_path());
    return !ec;
}

std::vector<std::string> subKeys(Hive hive, std::string_view keyPath)
{
    const auto key = resolveParts(hive, splitKey(keyPath));
    if (!key)
        return {};
    if (key->parts.size() == 1) {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(key->root / key->parts[0], ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".conf" && it->is_regular_file(ec))
                names.push_back(it->path().stem().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    IniFile ini;
    if (!ini.load(key->location.file))
        return {};
    return namesBelow(ini, key->location.group, true);
}

std::vector<std::string> valueNames(Hive hive, std::string_view keyPath)
{
    const auto location = locateKey(hive, keyPath);
    if (!location)
        return {};
    IniFile ini;
    if (!ini.load(location->file))
        return {};
    return namesBelow(ini, location->group, false);
}

bool renameKey(Hive hive, std::string_view keyPath, std::string_view newName)
{
    if (newName.empty() || newName.find_first_of("\\/") != std::string_view::npos)
        return false;
    const auto key = resolveParts(hive, splitKey(keyPath));
    if (!key)
        return false;
    std::lock_guard lock(writeMutex());
    std::error_code ec;
    const std::string name(newName);
    const KeyLocation& location = key->location;
    if (key->parts.size() == 1) {
        const fs::path file = location.file;
        const fs::path folder = key->root / key->parts[0];
        const fs::path newFile = key->root / (name + ".conf");
        const fs::path newFolder = key->root / name;
        if ((!fs::exists(file, ec) && !fs::exists(folder, ec)) || fs::exists(newFile, ec) || fs::exists(newFolder, ec))
            return false;
        const bool hasFile = fs::exists(file, ec);
        const bool hasFolder = fs::exists(folder, ec);
        if (hasFile)
            fs::rename(file, newFile, ec);
        if (!ec && hasFolder)
            fs::rename(folder, newFolder, ec);
        return !ec;
    }
    if (key->parts.size() == 2) {
        const fs::path newFile = location.file.parent_path() / (name + ".conf");
        if (!fs::is_regular_file(location.file, ec) || fs::exists(newFile, ec))
            return false;
        fs::rename(location.file, newFile, ec);
        return !ec;
    }
    IniFile ini;
    if (!ini.load(location.file) || !ini.hasGroup(location.group))
        return false;
    const auto slash = location.group.rfind('/');
    const std::string target = slash == std::string::npos ? name : location.group.substr(0, slash + 1) + name;
    if (ini.hasGroup(target))
        return false;
    ini.renameGroup(location.group, target);
    return ini.save(location.file);
}

} // namespace os::registry
