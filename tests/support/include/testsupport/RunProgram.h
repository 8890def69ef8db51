#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    int exitCode = -1; // -1 when the program could not start or did not exit normally
    std::string out;
    std::string err;
};

// Runs the program with the arguments and waits for it; its standard output
// and error go through files in `scratch` and come back as text.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& scratch);

} // namespace testsupport
