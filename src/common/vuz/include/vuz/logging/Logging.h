#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <os/LogFiles.h>
#include <spdlog/common.h>
#include <spdlog/logger.h>
#include <string>
#include <system_error>

// Logging set-up shared by every program: level names, the log folder, the
// time-stamped log file and the logger of the programs without Qt logging.
namespace vuz::logging {

// The names a level setting may hold, compared exactly ("warning", not "warn").
extern const std::map<std::string, spdlog::level::level_enum> kLevelNames;

// The last line a log file receives when it reaches its size limit.
extern const std::string kLogFileLimitMessage;

// The level of a name; an unknown name gives the fallback.
spdlog::level::level_enum levelFromName(const std::string& name, spdlog::level::level_enum fallback);

// The level configured for a logger in the per-user setting "<logger>_loglevel".
spdlog::level::level_enum getConfiguredLogLevel(const std::string& loggerName,
                                                spdlog::level::level_enum defaultLevel);

// The sibling of a base name that a run writes to: app.log becomes
// app.<local time as %Y.%m.%d-%H.%M.%S>.log.
std::wstring makeTimestampedFileName(const std::wstring& fileName);

// Where a log file goes: the first usable "Orv/Vel Zuradezudi 7/logs" of the
// roaming, local and ProgramData folders.
using LogFileLocation = os::LogFileLocation;
LogFileLocation chooseLogFileLocation(const std::wstring& fileName);

// A registered logger writing to a time-stamped file of the path and to the
// debugger output. Throws when the file sink cannot be made or the name is taken.
std::shared_ptr<spdlog::logger> createRotatingLogger(const std::string& name, const std::wstring& filePath,
                                                     unsigned maxFiles, unsigned maxSize);

// Sets up the default logger of a program; returns the name of the file it
// writes, or an empty string when no logger was set up.
std::wstring initLogging(const std::wstring& fileName, const std::string& loggerName,
                         spdlog::level::level_enum defaultLevel);

} // namespace vuz::logging
