#pragma once

#include "InstallerConfig.h"

#include <QJsonObject>

namespace setup {

class NativeSettings;

// Removes the collection and its records.
class Uninstaller {
public:
    explicit Uninstaller(const InstallerConfig& config) : m_config(config) {}

    // The "uninstall" command: what the installation and the applications
    // left outside the program folder; "keepPreferences" as the text "true"
    // keeps the database and the palette's preferences.
    void uninstall(const QJsonObject& params) const;
    void removeLocations(const NativeSettings& locations) const;
    void removeLightroomModules(const QString& folder) const;

    // The "resetConfig" command: the collection's settings keys, the
    // palette's and the perspective application's.
    void uninstallSettings() const;

private:
    const InstallerConfig& m_config;
};

} // namespace setup
