#pragma once

#include <string>

namespace vuz {

// The full path of the running executable. Throws std::system_error when it
// cannot be determined.
std::wstring getProgramLocation();

// The folder that holds the running executable.
std::wstring getExecutableFolder();

// Whether the path names a regular file that this process may execute.
bool isExecutableFile(const std::wstring& path);

// A program of the suite for an application in that folder: beside it, as
// installed, or else in a folder of the build tree beside the application's
// own (the one named after the program first, then the others by name).
// Empty when none holds an executable file of that name.
std::wstring findSuiteProgram(const std::wstring& applicationFolder, const std::string& name);

} // namespace vuz
