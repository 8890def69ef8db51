#pragma once

#include "InstallerConfig.h"
#include "SetupCommands.h"

namespace setup {

// The commands as the installation package gets them.
class InstallerCommands final : public SetupCommands {
public:
    void uninstall(const QJsonObject& params) override;
    void setDisplayVersion(const QString& bundleKey, const QString& version) override;
    void fullInstall(const QJsonObject& params, const QStringList& products) override;
    void installSamples(const QString& rootDir, int language) override;
    void moveAppData(const QString& rootDir) override;
    void uninstallSettings() override;
    void writeConfigs(const QJsonObject& params, const QStringList& products) override;
    void printBackgroundReport() override;
    void printInformationReport() override;

private:
    InstallerConfig m_config;
};

} // namespace setup
