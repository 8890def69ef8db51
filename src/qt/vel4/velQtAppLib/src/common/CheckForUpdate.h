#pragma once

#include <QString>
#include <QUrl>

namespace ui {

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
