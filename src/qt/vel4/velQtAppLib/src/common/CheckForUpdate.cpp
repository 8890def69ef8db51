/*
 * Asks an update server for a newer version and reports the outcome in a popup. An unforced check
 * first consults the shared configuration for the switch and the time of the last check, and may
 * end there. Server, switch and time come from that configuration, with defaults when they are not
 * stored. The popup function decides from the answer and from who asked whether to offer a
 * download, to confirm the installed version, to report a failure or to stay silent.
 */
#include "common/CheckForUpdate.h"

#include <checkforupdate/CheckForUpdate.h>
#include <settings/LegacyConfigFormat.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>

namespace ui {

namespace {

const QString kEnabledKey = QStringLiteral("Checkforupdate/IsEnabled");
const QString kLastCheckKey = QStringLiteral("Checkforupdate/LastCheck");
const QString kServerKey = QStringLiteral("Checkforupdate/Server");
const QString kDefaultServer = QStringLiteral("updates.orv.example");

} // namespace

void checkForUpdate(bool force)
{
    auto& config = settings::legacy::sharedConfigSettings();
    // Taken before the request, so the stored time is when the check began, not when the answer
    // came.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!force) {
        const bool enabled = settings::legacy::readSharedConfigValue(config, kEnabledKey, true).toBool();
        // The time is kept as decimal text in seconds since the epoch; a missing or non-numeric
        // value reads as 0.
        std::int64_t lastCheck =
            settings::legacy::readSharedConfigValue(config, kLastCheckKey, QStringLiteral("0")).toString().toLongLong();
        if (!vel::checkforupdate::checkTimestampForUpdate(lastCheck, enabled))
            return;
    }
    const QString server = settings::legacy::readSharedConfigValue(config, kServerKey, kDefaultServer).toString();
    std::string downloadUrl;
    std::string newVersion;
    const bool answered = vel::checkforupdate::requestCheckForUpdate(
        server.toStdString(), common::checkforupdate::kCurrentVersion.toStdString(), downloadUrl, newVersion);
    // A failed request leaves the old time in place, so it does not count as a check for the next
    // unforced call.
    if (answered)
        settings::legacy::writeSharedConfigValue(config, kLastCheckKey, QString::number(now));
    common::checkforupdate::showCheckForUpdatePopUp(answered, force, QString::fromStdString(downloadUrl),
                                                    QString::fromStdString(newVersion),
                                                    common::checkforupdate::kCurrentVersion);
}

namespace common::checkforupdate {

void showCheckForUpdatePopUp(bool requestSucceeded, bool userInitiated, QString downloadUrl, QString newVersion,
                             QString currentVersion)
{
    using ui::velControls::PopupContent;
    const auto tr = [](const char* text) { return QCoreApplication::translate("QtCheckForUpdate", text); };
    // An answer lacking the address or the version counts as nothing new: success with an empty
    // version leads to the up-to-date text.
    const bool offer = requestSucceeded && !downloadUrl.isEmpty() && !newVersion.isEmpty();
    // A background check speaks up just for an offer; no news and failures are shown to a user who
    // asked.
    if (!offer && !userInitiated)
        return;
    QString subject;
    QString text;
    QStringList buttons;
    std::vector<PopupContent::Callback> callbacks;
    if (offer) {
        subject = tr("A New version of Vel Zuradezudi is available!");
        text = tr("Vel Zuradezudi %1 is now available - you have %2. Would you like to download it now?")
                   .arg(newVersion, currentVersion);
        // Buttons and callbacks stand in the same order; Later has an empty callback.
        buttons = {tr("Install now"), tr("Later")};
        callbacks = {[downloadUrl](const PopupContent*) { QDesktopServices::openUrl(QUrl(downloadUrl, QUrl::TolerantMode)); },
                     {}};
    } else if (requestSucceeded) {
        subject = tr("You're up-to-date!");
        text = tr("Vel Zuradezudi %1 is currently the newest version available.").arg(currentVersion);
        buttons = {tr("OK")};
    } else {
        subject = tr("Request failed");
        text = tr("Failed to connect to update server. Please, try again later or check the internet connection.");
        buttons = {tr("OK")};
    }
    ui::velControls::PopupController::instance().showPopup(
        new PopupContent(PopupContent::SimplePopup, tr("Updating Vel Zuradezudi"), subject, text, QString(), buttons, callbacks,
                         QStringLiteral("qrc:/velControls/res/images/logo/icon-logo-side-panel-vel-zuradezudi.svg"),
                         false));
}

} // namespace common::checkforupdate

} // namespace ui
