#pragma once

#include <string>

// The random id of the user account, shared by all of the maker's programs
// through the current user's settings key "Software\Orv", value "UserID".
namespace vuz {

// The stored id, or a new random id that is stored first.
std::string getOrCreateUserID();
// The stored id; empty when there is none or it has the wrong length.
std::string ReadOrvUserIDFromStorage();
void WriteOrvUserIDToStorage(const std::string& id);

} // namespace vuz
