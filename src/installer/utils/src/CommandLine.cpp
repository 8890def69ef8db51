#include "SetupCommands.h"

#include "Reports.h"
#include "StaticTables.h"

#include <QCommandLineParser>
#include <QDir>
#include <QJsonDocument>
#include <spdlog/spdlog.h>

namespace setup {
namespace {

// The installation root is where the installation's files are taken from,
// which its staging folders are removed from and which the records name: a
// relative one would be taken in the working folder, an empty one at the file
// system's root.
bool refusedRoot(const QString& rootDir, const char* command)
{
    if (QDir::isAbsolutePath(rootDir))
        return false;
    SPDLOG_ERROR("The installation root '{}' is not an absolute folder: the {} command is refused and nothing is "
                 "changed",
                 rootDir.toStdString(), command);
    return true;
}

} // namespace

int runCommandLine(const QStringList& arguments, SetupCommands& commands, std::ostream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption install({"i", "install"}, "Runs installation process for an plugins", "txt", "");
    const QCommandLineOption uninstall({"u", "uninstall"}, "Runs uninstallation process of vel collection", "txt", "");
    const QCommandLineOption samples({"s", "samples"}, "Runs installation process of sample images", "txt", "");
    const QCommandLineOption background({"b", "background"}, "Checks launched process for blocking apps");
    const QCommandLineOption config({"c", "config"}, "Runs installation process of global settings", "txt", "");
    const QCommandLineOption resetConfig({"r", "resetConfig"}, "Runs cleaning process for Settings of vel collection",
                                         "txt", "");
    const QCommandLineOption key({"k", "key"}, "Bundle provider key value", "txt", "");
    parser.addOptions({install, uninstall, samples, background, config, resetConfig, key});
    if (!parser.parse(arguments)) {
        err << parser.errorText().toStdString() << "\n";
        return 1;
    }
    SPDLOG_DEBUG("pluginsArray: {}", productList().join(", ").toStdString());

    if (parser.isSet(uninstall)) {
        const QJsonObject params = decodeOptionObject(parser, uninstall);
        SPDLOG_INFO("Uninstalling with params='{}'", QJsonDocument(params).toJson(QJsonDocument::Compact).toStdString());
        commands.uninstall(params);
    } else if (parser.isSet(install)) {
        QJsonObject params = decodeOptionObject(parser, install);
        if (refusedRoot(params["rootDir"].toString(), "install"))
            return kRefusedRootExitCode;
        const QString bundleKey = parser.value(key);
        SPDLOG_INFO("Installing with key='{}'", bundleKey.toStdString());
        if (!bundleKey.isEmpty())
            commands.setDisplayVersion(bundleKey, kDisplayVersion);
        params["displayVersion"] = kDisplayVersion;
        commands.fullInstall(params, productList());
        const QString rootDir = params["rootDir"].toString();
        commands.installSamples(rootDir, params["language"].toInt(0));
        commands.moveAppData(rootDir);
    } else if (parser.isSet(resetConfig)) {
        commands.uninstallSettings();
    } else if (parser.isSet(config)) {
        // The records name where the plug-ins start the applications: below
        // a relative or empty root they would name no installation's files.
        const QJsonObject params = decodeOptionObject(parser, config);
        if (refusedRoot(params["rootDir"].toString(), "config"))
            return kRefusedRootExitCode;
        commands.writeConfigs(params, productList());
    } else if (parser.isSet(samples)) {
        const QJsonObject params = decodeOptionObject(parser, samples);
        // Without a root there are no samples to install.
        const QString rootDir = params["rootDir"].toString();
        if (!rootDir.isEmpty() && refusedRoot(rootDir, "samples"))
            return kRefusedRootExitCode;
        commands.installSamples(rootDir, params["lang"].toInt(0));
    } else if (parser.isSet(background)) {
        commands.printBackgroundReport();
    } else {
        commands.printInformationReport();
    }
    return 0;
}

} // namespace setup
