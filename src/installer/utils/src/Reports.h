#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

class QCommandLineParser;
class QCommandLineOption;

// What setuptool tells the installation package on standard output.
namespace setup {

// Compact JSON (keys sorted at every level), from its first "{", in base64.
QByteArray encodeReport(const QJsonObject& report);

// One stream on standard output for the whole run.
QTextStream& standardOutput();

// The names of running processes that the pattern (or, when its text is not
// empty, the other pattern) finds, blanks removed, each once, in the order
// of the process list. The list of names is a parameter so that a test can
// hand its own; by default it comes from procfs.
using ProcessNameSource = std::function<std::optional<QStringList>()>;
QStringList runningProcessNames(const QRegularExpression& defaultPattern,
                                const std::optional<QRegularExpression>& pattern = std::nullopt,
                                const ProcessNameSource& source = {});

int currentLocaleIndex();
QJsonObject introTranslations();
QJsonObject systemReport();

QJsonObject informationReport();
QJsonObject backgroundReport(const ProcessNameSource& source = {});

// An option's value: Latin-1, base64 (characters outside the alphabet
// skipped), then a JSON object; anything else gives an empty object.
QJsonObject decodeOptionObject(const QCommandLineParser& parser, const QCommandLineOption& option);
QJsonObject decodeObject(const QString& value);

} // namespace setup
