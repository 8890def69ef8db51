#pragma once

#include <string>

namespace vuz {

// The full path of the running executable. Throws std::system_error when it
// cannot be determined.
std::wstring getProgramLocation();

// The folder that holds the running executable.
std::wstring getExecutableFolder();

} // namespace vuz
