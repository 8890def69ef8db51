#include "Reports.h"

#include "HostAppUtils.h"
#include "StaticTables.h"

#include <os/Processes.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <spdlog/spdlog.h>

#include <cstdio>

namespace setup {
namespace {

std::optional<QStringList> procfsProcessNames()
{
    const auto processes = os::listProcesses();
    if (!processes)
        return std::nullopt;
    QStringList names;
    for (const os::ProcessEntry& process : *processes)
        names.append(QString::fromStdString(process.exeName));
    return names;
}

} // namespace

QByteArray encodeReport(const QJsonObject& report)
{
    QByteArray json = QJsonDocument(report).toJson(QJsonDocument::Compact);
    SPDLOG_DEBUG("encoding following data: {}", json.toStdString());
    const qsizetype brace = json.indexOf('{');
    if (brace > 0)
        json = json.mid(brace);
    return json.toBase64();
}

QTextStream& standardOutput()
{
    static QTextStream stream(stdout);
    return stream;
}

QStringList runningProcessNames(const QRegularExpression& defaultPattern,
                                const std::optional<QRegularExpression>& pattern, const ProcessNameSource& source)
{
    const QRegularExpression& used = pattern && !pattern->pattern().isEmpty() ? *pattern : defaultPattern;
    const auto names = source ? source() : procfsProcessNames();
    QStringList found;
    if (!names)
        return found;
    QSet<QString> seen;
    for (QString name : *names) {
        name.remove(' ');
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        if (used.match(name).hasMatch())
            found.append(name);
    }
    return found;
}

int currentLocaleIndex()
{
    const qsizetype index = languageTable().indexOf(uiLanguageCode());
    return index < 0 ? 1 : static_cast<int>(index);
}

QJsonObject introTranslations()
{
    const auto translator = loadTranslator();
    QCoreApplication::installTranslator(translator.get());
    const QString text = introductionText("SetupTool");
    QCoreApplication::removeTranslator(translator.get());
    return QJsonObject{{"introString", text}};
}

QJsonObject systemReport()
{
    QJsonArray hosts;
    detectPhotoshopHosts(hosts);
    detectLightroomHosts(hosts);
    detectPhotoshopElementsHosts(hosts);
    return QJsonObject{{"detectedHosts", static_cast<int>(hosts.size())}, {"hosts", hosts}};
}

QJsonObject informationReport()
{
    return QJsonObject{{"currentLocale", currentLocaleIndex()},
                       {"system", systemReport()},
                       {"translations", introTranslations()}};
}

QJsonObject backgroundReport(const ProcessNameSource& source)
{
    return QJsonObject{
        {"background", QJsonArray::fromStringList(runningProcessNames(blockingAppsPattern(), std::nullopt, source))}};
}

QJsonObject decodeObject(const QString& value)
{
    const QByteArray bytes = QByteArray::fromBase64(value.toLatin1());
    return QJsonDocument::fromJson(bytes).object();
}

QJsonObject decodeOptionObject(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    return decodeObject(parser.value(option));
}

} // namespace setup
