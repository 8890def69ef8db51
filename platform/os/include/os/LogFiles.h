#pragma once

#include <filesystem>
#include <system_error>

// Where the programs' and libraries' log files go and what they are called.
namespace os {

// The sibling of a file name that a run writes to: app.log becomes
// app.<local time as %Y.%m.%d-%H.%M.%S>.log; a name without an extension
// (app, .hidden) gets the time at its end.
std::filesystem::path timestampedFileName(const std::filesystem::path& fileName);

// Where a log file goes: the first usable "Orv/Vel Zuradezudi 7/logs" of the
// roaming, local and ProgramData folders, created when missing.
struct LogFileLocation {
    std::filesystem::path filePath;     // the folder of the accepted candidate plus the file name
    bool found = false;                 // false when no candidate folder could be used
    std::error_code lastCreateError;    // of the last failed folder creation; zero when none failed
};
LogFileLocation chooseLogFileLocation(const std::filesystem::path& fileName);

} // namespace os
