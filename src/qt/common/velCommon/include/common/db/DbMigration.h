#pragma once

#include "common/db/IController.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace common::db {

// Adds every noise profile of the previous generation's "profiles.sqlite" in
// folder to the Profiles table, linked to categoryIds, through the
// controller's addProfile, except the paths that listed says are listed
// already. done runs once, on the receiver's thread, after the last row's
// reply; it does not run when there was nothing to import.
void convertVel6QuellProfilesToVel7(const IController& controller, QObject* receiver, const QString& folder,
                                    const QList<int>& categoryIds, std::function<void()>&& done,
                                    const std::function<bool(const QString&)>& listed = {});

} // namespace common::db
