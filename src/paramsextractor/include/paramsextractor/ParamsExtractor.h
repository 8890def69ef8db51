#pragma once

#include <ostream>
#include <string>

namespace paramsextractor {

// Exit codes of the program besides the image framework's load statuses,
// which pass through unchanged (and overlap 2, 7 and 9; see docs/parameters-extractor.md).
enum ExitCode : int {
    kExitWritten = 0,
    kExitNoParameters = 2,     // the input cannot be opened, holds no parameters, or a damaged block
    kExitWriteFailed = 7,
    kExitEngineFailed = 9,
    kExitUsage = -1,           // 255 as a process's exit status
};

// Copies the parameters stored in the image at input (UTF-8) into output,
// byte for byte. Returns one of the exit codes above or a load status.
int extractPluginParams(const std::string& input, const std::string& output);

// The command line: options, then the input and the output file. Usage and
// parse errors go to err.
int runCommandLine(int argc, const char* const* argv, std::ostream& err);

// The program's log: a colour console on standard output, or on standard
// error once the block is to go to standard output, or when standard output
// is closed (its lines, failures included, would go nowhere).
void installProgramLog();
void logToStandardError();

// Sends the image framework's lines to the default logger and keeps count
// of its warnings, which is how a damaged block shows beside a good load.
void installFrameworkLog();
int frameworkWarningCount();

} // namespace paramsextractor
