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
// installed, or else in the build tree, in a folder beside the
// application's: the one named after the program, else one that the build
// made (it holds "CMakeFiles"), by name; several applications are built in
// folders named otherwise. Empty when none holds an executable file of that
// name.
std::wstring findSuiteProgram(const std::wstring& applicationFolder, const std::string& name);

} // namespace vuz
