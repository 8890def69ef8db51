#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <ostream>

// The operations behind setuptool's commands. Each reports nothing back:
// its failures are logged and the run goes on.
namespace setup {

class SetupCommands {
public:
    virtual ~SetupCommands() = default;
    virtual void uninstall(const QJsonObject& params) = 0;
    virtual void setDisplayVersion(const QString& bundleKey, const QString& version) = 0;
    virtual void fullInstall(const QJsonObject& params, const QStringList& products) = 0;
    virtual void installSamples(const QString& rootDir, int language) = 0;
    virtual void moveAppData(const QString& rootDir) = 0;
    virtual void uninstallSettings() = 0;
    virtual void writeConfigs(const QJsonObject& params, const QStringList& products) = 0;
    virtual void printBackgroundReport() = 0;
    virtual void printInformationReport() = 0;
};

// The exit code of an install or config (or samples) command whose
// installation root is missing, empty or relative: it is refused before
// anything changes.
constexpr int kRefusedRootExitCode = 2;

// Parses the command line and runs the first command present: uninstall,
// install, resetConfig, config, samples, background, else the information
// report. 1 when the command line is rejected (the parser's text goes to
// err), kRefusedRootExitCode when the installation root is refused (logged
// as an error), else 0.
int runCommandLine(const QStringList& arguments, SetupCommands& commands, std::ostream& err);

} // namespace setup
