#pragma once

#include <QString>

namespace ui {

// Runs the update check and shows its outcome; force for a check the user asked for.
void checkForUpdate(bool force);

namespace common::checkforupdate {

inline const QString kCurrentVersion = QStringLiteral("7.0.4");

void showCheckForUpdatePopUp(bool requestSucceeded, bool userInitiated, QString downloadUrl, QString newVersion,
                             QString currentVersion);

} // namespace common::checkforupdate

} // namespace ui
