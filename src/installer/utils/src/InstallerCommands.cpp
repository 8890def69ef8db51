#include "InstallerCommands.h"

#include "Installer.h"
#include "Reports.h"
#include "Uninstaller.h"

namespace setup {

void InstallerCommands::uninstall(const QJsonObject& params)
{
    Uninstaller(m_config).uninstall(params);
}

void InstallerCommands::setDisplayVersion(const QString& key, const QString& version)
{
    Installer(m_config).setDisplayVersion(key, version);
}

void InstallerCommands::fullInstall(const QJsonObject& params, const QStringList& products)
{
    Installer(m_config).fullInstall(params, products);
}

void InstallerCommands::installSamples(const QString& rootDir, int language)
{
    Installer(m_config).installSamples(rootDir, language);
}

void InstallerCommands::moveAppData(const QString& rootDir)
{
    Installer(m_config).moveAppData(rootDir);
}
void InstallerCommands::uninstallSettings()
{
    Uninstaller(m_config).uninstallSettings();
}

void InstallerCommands::writeConfigs(const QJsonObject& params, const QStringList& products)
{
    Installer(m_config).writeConfigs(params, products);
}


void InstallerCommands::printBackgroundReport()
{
    standardOutput() << encodeReport(backgroundReport());
    standardOutput().flush();
}

void InstallerCommands::printInformationReport()
{
    standardOutput() << encodeReport(informationReport());
    standardOutput().flush();
}

} // namespace setup
