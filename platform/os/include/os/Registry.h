#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings store that stands in for the registry.
//
// A key path such as "Software\Orv\Vel Zuradezudi 7\Sub" names an INI file in
// the layout of Qt's native settings format on Linux, so that plain C++ code
// and QSettings see one store:
//   current user:  $XDG_CONFIG_HOME/<maker>/<product>.conf   (QSettings("Orv", "Vel Zuradezudi 7"))
//                  $XDG_CONFIG_HOME/<maker>.conf             (a key of the maker alone)
//   machine:       <common application data>/<maker>/<product>.conf
// A leading "Software" and, on the machine side, the "WOW6432Node" branch name
// are dropped; components below the product become groups of that file.
namespace os::registry {

enum class Hive { CurrentUser, LocalMachine };

struct KeyLocation {
    std::filesystem::path file;
    std::string group; // "" for the key of the file itself, else "Sub" or "Sub/Deep"
};

// Where a key lives; empty when the path names no maker.
std::optional<KeyLocation> locateKey(Hive hive, std::string_view keyPath);

// The same for a path that begins with its hive, such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\Orv\Vel Zuradezudi 7\".
std::optional<KeyLocation> locateKey(std::string_view fullKeyPath);

// A key exists when its file exists and, for a group key, holds a value in it.
bool keyExists(Hive hive, std::string_view keyPath);

// The value's text; absent when the key or the value is missing.
std::optional<std::string> readValue(Hive hive, std::string_view keyPath, std::string_view name);

enum class WriteMode { ExistingKey, CreateKey };

// Stores a value. With ExistingKey a missing key makes the call fail and
// nothing is created. Numbers are stored as their decimal text, as QSettings
// stores integers.
bool writeValue(Hive hive, std::string_view keyPath, std::string_view name, std::string_view value,
                WriteMode mode);

// Removes the key, its values and every key below it. True when nothing of
// it is left (also when it was never there); false when a file could not be
// changed. A product's file that holds nothing afterwards is removed too.
bool removeKey(Hive hive, std::string_view keyPath);

// The names of the keys directly below the key, sorted; empty when it has
// none or is missing.
std::vector<std::string> subKeys(Hive hive, std::string_view keyPath);

// The names of the key's own values, sorted.
std::vector<std::string> valueNames(Hive hive, std::string_view keyPath);

// Gives the key a new last name component, keeping its values and the keys
// below it. Fails, changing nothing, when the key is missing, the new name
// is empty, holds a separator or is taken by a sibling.
bool renameKey(Hive hive, std::string_view keyPath, std::string_view newName);

} // namespace os::registry
