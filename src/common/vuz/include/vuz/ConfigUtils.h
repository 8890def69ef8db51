#pragma once

#include <string>

// One value of the shared configuration file (XML: "configuration" >
// "group"@name > "key"@name@value), read or changed without Qt. Both read the
// file afresh on every call; the first matching group and key in document
// order win. Neither creates the file, a group or a key.
namespace vuz {

// The "value" of the key, or an empty string when the file, the group or the
// key is missing or the file cannot be read.
std::string getVelConfigParameterValue(const std::wstring& filePath, const std::string& group,
                                       const std::string& key);

// True when an existing key was changed and the whole file written back.
// Everything else in the file (other groups, keys, comments) is kept.
bool setVelConfigParameterValue(const std::wstring& filePath, const std::string& group, const std::string& key,
                                const std::string& value);

} // namespace vuz
