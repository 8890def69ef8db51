#pragma once

#include <QSettings>
#include <QString>
#include <QtGlobal>
#include <cstdarg>
#include <memory>
#include <spdlog/common.h>
#include <spdlog/logger.h>
#include <string>

// The bridges that carry the Qt messages and the image framework's messages
// into the application's loggers.
namespace ui::logging {

// The application's log file: "<name>.log" in the first usable log folder,
// else "./<name>.log".
std::wstring getLogFilePath(const std::string& name);

// Installs qtMessageHandler and returns the (unregistered) logger "qt" on the sink.
std::shared_ptr<spdlog::logger> installQtMessageHandler(spdlog::sink_ptr sink);

// Installs engineLogCallback and returns the (unregistered) logger "Orv" on the sink.
std::shared_ptr<spdlog::logger> createEngineLogger(spdlog::sink_ptr sink);

// Registers the logger and sets its level from "<logger>_loglevel"; failures
// are reported on the logger "app".
void applyLogLevelsFromSettings(QSettings& settings, const std::shared_ptr<spdlog::logger>& logger);

// Throws std::runtime_error for a name that is not a level name.
spdlog::level::level_enum parseLogLevel(const QString& name);

// "void ui::Foo::bar(int)" gives "ui::Foo::bar"; a signature whose first
// parenthesis follows a blank is kept whole.
QString trimFunctionName(const QString& signature);

void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Until the log file is open: the Qt messages below warning level are held
// for it (the terminal shows warnings and errors only), the others go on to
// the handler installed before. installQtMessageHandler hands the held ones
// to the logger "qt" once it is registered (replayHeldQtMessages).
void holdQtMessagesUntilLogging();
void replayHeldQtMessages();

void engineLogCallback(const char* category, int level, const char* format, va_list args);

} // namespace ui::logging
