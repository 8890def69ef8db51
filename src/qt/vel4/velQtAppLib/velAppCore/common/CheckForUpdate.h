#pragma once

#include <mixpanel/ServiceConfiguration.h>

#include <QString>
#include <QUrl>

namespace ui {

// The update check's keys in the shared configuration file: a key path is
// the format filled with the group and the key.
inline const QString kSettingsKeyFormat = QStringLiteral("%1/%2");
inline const QString kCheckForUpdateGroup = QString::fromLatin1(vel::services::kCheckForUpdateGroup);
// The automatic daily check on or off; true when absent.
inline const QString kCheckForUpdateIsEnabledKey = QStringLiteral("IsEnabled");
// Seconds since 1970 (UTC) of the last successful check, as decimal text; "0" when absent.
inline const QString kCheckForUpdateLastCheckKey = QStringLiteral("LastCheck");
// The update server's host; the services' configuration reads it.
inline const QString kCheckForUpdateServerKey = QString::fromLatin1(vel::services::kCheckForUpdateServerKey);
inline const QString kDefaultCheckForUpdateServer = QString::fromLatin1(vel::services::kDefaultUpdateServer);
// Written by the installer helper; no application reads them.
inline const QString kInstallerGroup = QStringLiteral("Installer");
inline const QString kUpdateGroup = QStringLiteral("Update");
inline const QString kVersionKey = QStringLiteral("Version");

// The icon of the update check's popups.
inline const QString kCheckForUpdateDialogIcon =
    QStringLiteral("qrc:/velControls/res/images/logo/icon-logo-side-panel-vel-zuradezudi.svg");

// Runs the update check and shows its outcome; force for a check the user asked for.
void checkForUpdate(bool force);

namespace common::checkforupdate {

inline const QString kCurrentVersion = QStringLiteral("7.0.4");

// The download address of an answer when it is https on the allowed
// host[:port] and names no user; else an empty URL.
QUrl acceptedDownloadUrl(const QString& downloadUrl, const QString& allowedHost);

void showCheckForUpdatePopUp(bool requestSucceeded, bool userInitiated, QString downloadUrl, QString newVersion,
                             QString currentVersion);

} // namespace common::checkforupdate

} // namespace ui
