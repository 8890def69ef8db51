#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>

// The palette process's own pieces: the port it is started with and the
// routing of every Qt message to its log file.
namespace palette {

// The bare function name of a compiler's function signature: the part
// before "(" of the first blank-separated piece that holds one; the whole
// signature when that part is empty or no piece holds "(".
QString functionNameOf(const QString& signature);

// Writes a Qt message to the logger "app": "<file:line><function> message",
// the file from its last "src/" on.
void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The port of the argument: a decimal number (leading blanks allowed, the
// first non-digit ends it) from 1 to 65535; none otherwise.
std::optional<int> portOf(const std::string& argument);

} // namespace palette
