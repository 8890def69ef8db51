#include "HostAppUtils.h"

#include "StaticTables.h"

#include <os/KnownFolders.h>
#include <os/Registry.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <spdlog/spdlog.h>

namespace setup {
namespace {

using os::registry::Hive;

constexpr const char* kPhotoshopKey = "SOFTWARE\\Adobe\\Photoshop";
constexpr const char* kPhotoshopElementsKey = "SOFTWARE\\Adobe\\Photoshop Elements";
constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

QString machineValue(const std::string& key, const char* name)
{
    const auto value = os::registry::readValue(Hive::LocalMachine, key, name);
    return value ? QString::fromStdString(*value) : QString();
}

// The whole-number part of a version group ("18.0" is 18); 0 when the name
// does not start with digits.
int versionNumber(const QString& group)
{
    int digits = 0;
    while (digits < group.size() && group[digits].isDigit())
        ++digits;
    return digits ? group.left(std::min(digits, 9)).toInt() : 0;
}

// Versions before 100 keep their own plug-in folder. The number, not the
// text, is compared: "60.0" is an older version than "100.0".
bool hasOwnPluginFolder(const QString& group)
{
    bool ok = false;
    const double version = group.toDouble(&ok);
    return ok && version < 100.0;
}

// The folder of files that programs share, as the machine's store names it;
// on a machine whose store names none, or no absolute one, the machine's own
// under its root. A folder relative to whatever the working folder is would
// be no host's.
QString commonFilesFolder()
{
    const QString declared = machineValue(kCurrentVersionKey, "CommonFilesDir");
    if (QDir::isAbsolutePath(declared))
        return declared;
    if (!declared.isEmpty())
        SPDLOG_WARN("The common files folder '{}' is not absolute: the machine's own is taken", declared.toStdString());
    return QString::fromStdString(os::commonFilesFolder().string());
}

// A version's own plug-in folder as the store names it. One that is not
// absolute would be taken in whatever the working folder is: the version is
// reported without a folder, and so gets nothing installed.
QString ownPluginFolder(const std::string& key, const char* name, const QString& host)
{
    const QString declared = machineValue(key, name);
    if (declared.isEmpty() || QDir::isAbsolutePath(declared))
        return declared;
    SPDLOG_WARN("The host {} names no absolute plug-in folder ('{}'): it is reported without one", host.toStdString(),
                declared.toStdString());
    return {};
}

} // namespace

void appendHost(QJsonArray& hosts, const QString& appName, const QString& pluginPath, int type)
{
    hosts.append(QJsonObject{{"appName", appName}, {"pluginPath", pluginPath}, {"type", type}});
}

void detectPhotoshopHosts(QJsonArray& hosts)
{
    const QString commonPlugins = QDir(commonFilesFolder()).filePath("Adobe/Plug-Ins/CC") + "/";
    for (const std::string& group : os::registry::subKeys(Hive::LocalMachine, kPhotoshopKey)) {
        const QString version = QString::fromStdString(group);
        const auto known = photoshopVersionNames().constFind(version);
        if (hasOwnPluginFolder(version)) {
            const QString name = known != photoshopVersionNames().cend() ? *known : QString();
            appendHost(hosts, name, ownPluginFolder(std::string(kPhotoshopKey) + "\\" + group, "PluginPath", name),
                       kPhotoshop);
        } else {
            const QString name = known != photoshopVersionNames().cend()
                                     ? *known
                                     : QStringLiteral("Photoshop CC (v %1) (64-Bit)").arg(version);
            appendHost(hosts, name, commonPlugins, kPhotoshop);
        }
    }
}

void detectLightroomHosts(QJsonArray& hosts)
{
    const QString roaming = QString::fromStdString(os::roamingAppDataFolder().string());
    const QDir preferences(roaming + "/Adobe/Lightroom/Preferences");
    const QStringList files = preferences.entryList({"Lightroom*Preferences.agprefs"}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        SPDLOG_WARN("No LR preferences found in dir ({}): {}, ", preferences.exists() ? "exists" : "does not exist",
                    preferences.path().toStdString());
        return;
    }
    const QString& first = files.first();
    const QString name = first.left(std::max<qsizetype>(0, first.lastIndexOf("Preferences") - 1));
    appendHost(hosts, name, roaming + "/Adobe/Lightroom/", kLightroom);
}

QString photoshopElementsName(const QString& group)
{
    // Groups from 16 on are the year's last two digits; a group that is a
    // year already stays as it is.
    const int n = versionNumber(group);
    return QStringLiteral("Photoshop Elements %1 (64-Bit)").arg(n >= 16 && n < 100 ? n + 2002 : n);
}

void detectPhotoshopElementsHosts(QJsonArray& hosts)
{
    for (const std::string& group : os::registry::subKeys(Hive::LocalMachine, kPhotoshopElementsKey)) {
        const QString name = photoshopElementsName(QString::fromStdString(group));
        const QString folder =
            ownPluginFolder(std::string(kPhotoshopElementsKey) + "\\" + group + "\\PluginPath", ".", name);
        if (!folder.isEmpty())
            appendHost(hosts, name, folder, kPhotoshopElements);
    }
}

QString uiLanguageCodeOf(const QStringList& uiLanguages)
{
    if (uiLanguages.isEmpty())
        return QStringLiteral("en_GB");
    QString code = uiLanguages.first();
    code.replace('-', '_');
    if (fullLocales().contains(code))
        return code;
    const QString language = code.section('_', 0, 0);
    if (languageOnlyLocales().contains(language))
        return language;
    return QStringLiteral("en_GB");
}

QString uiLanguageCode()
{
    return uiLanguageCodeOf(QLocale::system().uiLanguages());
}

std::unique_ptr<QTranslator> loadTranslator()
{
    auto translator = std::make_unique<QTranslator>();
    const QString path = QStringLiteral(":/localizations/%1.qm").arg(uiLanguageCode());
    const bool loaded = translator->load(path);
    SPDLOG_DEBUG("Loading of {} result: {}", path.toStdString(), loaded ? 1 : 0);
    return translator;
}

QString introductionText(const char* context)
{
    return QStringLiteral("<html>") + QCoreApplication::translate(context, "WELCOME_TEXT_TOP") + "<br><br>"
         + QCoreApplication::translate(context, "WELCOME_TEXT_TEXT") + "<br><br>"
         + QCoreApplication::translate(context, "WELCOME_TEXT_TEXT2") + "<br><br>" + "</html>";
}

} // namespace setup
