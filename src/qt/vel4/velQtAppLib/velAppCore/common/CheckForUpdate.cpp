/*
 * Asks the update server whether a newer version exists and turns the answer into a popup.
 * checkForUpdate decides whether a check is due, sends the request and records its time;
 * showCheckForUpdatePopUp then picks between an offer, an up-to-date notice, a failure notice and
 * silence. The server's address passes through acceptedDownloadUrl before it can be offered, and
 * the browser opens only from the callback of a popup whose file was requested.
 */
#include "common/CheckForUpdate.h"

#include <checkforupdate/CheckForUpdate.h>
#include <mixpanel/ServiceConfiguration.h>
#include <settings/LegacyConfigFormat.h>
#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>
#include <atomic>

namespace ui {

namespace {

// Filling the format gives a path such as group/IsEnabled. The header's constants are defined
// earlier in this translation unit, so they are ready when these two are built.
const QString kEnabledKey = kSettingsKeyFormat.arg(kCheckForUpdateGroup, kCheckForUpdateIsEnabledKey);
const QString kLastCheckKey = kSettingsKeyFormat.arg(kCheckForUpdateGroup, kCheckForUpdateLastCheckKey);

// A popup of the update check. The download of an offer opens only from a
// popup that was put in front of the user: the view asks for the content's
// file to show it, an answer given without showing anything does not.
class UpdateCheckPopup : public ui::velControls::PopupContent {
public:
    using PopupContent::PopupContent;
    // Despite being const, this getter has a side effect: calling it for any purpose other than
    // display would mark the popup as shown.
    QString url() const override
    {
        presented = true;
        return PopupContent::url();
    }
    bool wasPresented() const { return presented; }

private:
    // Mutable because url() is const; atomic so that setting and reading it from different threads
    // is no data race.
    mutable std::atomic<bool> presented{false};
};

} // namespace

void checkForUpdate(bool force)
{
    auto& config = settings::legacy::sharedConfigSettings();
    // Taken before the request, so the stored time is when the check began, not when the answer
    // came.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A forced check skips both the enabled switch and the time of the last check.
    if (!force) {
        const bool enabled = settings::legacy::readSharedConfigValue(config, kEnabledKey, true).toBool();
        // Text that is not a number reads as 0, the same as an absent key.
        std::int64_t lastCheck =
            settings::legacy::readSharedConfigValue(config, kLastCheckKey, QStringLiteral("0")).toString().toLongLong();
        if (!vel::checkforupdate::checkTimestampForUpdate(lastCheck, enabled))
            return;
    }
    const QString server = QString::fromStdString(vel::services::ServiceConfiguration::read().updateServer);
    std::string downloadUrl;
    std::string newVersion;
    const bool answered = vel::checkforupdate::requestCheckForUpdate(
        server.toStdString(), common::checkforupdate::kCurrentVersion.toStdString(), downloadUrl, newVersion);
    // A failed request leaves the old time in place, so it does not count as a check. A forced
    // check that is answered does move it.
    if (answered)
        settings::legacy::writeSharedConfigValue(config, kLastCheckKey, QString::number(now));
    common::checkforupdate::showCheckForUpdatePopUp(answered, force, QString::fromStdString(downloadUrl),
                                                    QString::fromStdString(newVersion),
                                                    common::checkforupdate::kCurrentVersion);
}

namespace common::checkforupdate {

QUrl acceptedDownloadUrl(const QString& downloadUrl, const QString& allowedHost)
{
    const QUrl url(downloadUrl, QUrl::StrictMode);
    // The port takes part in the comparison only when the address spells it out: with an allowed
    // host of name:8443, the address must carry :8443, and an explicit :443 does not match an
    // allowed bare name.
    const QString authority = url.port() == -1 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
    // QUrl lowercases the scheme while parsing, so the exact comparison also accepts HTTPS.
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || !url.userInfo().isEmpty() ||
        authority.compare(allowedHost, Qt::CaseInsensitive) != 0)
        return {};
    return url;
}

void showCheckForUpdatePopUp(bool requestSucceeded, bool userInitiated, QString downloadUrl, QString newVersion,
                             QString currentVersion)
{
    using ui::velControls::PopupContent;
    const auto tr = [](const char* text) { return QCoreApplication::translate("QtCheckForUpdate", text); };
    const QString allowedHost = QString::fromStdString(vel::services::ServiceConfiguration::read().downloadHost);
    const QUrl download = acceptedDownloadUrl(downloadUrl, allowedHost);
    // An empty address simply means that nothing is offered; only an address that was given and
    // turned down is logged.
    if (requestSucceeded && !downloadUrl.isEmpty() && download.isEmpty())
        qWarning().noquote() << "Update offer refused: the download is not https on" << allowedHost << ":" << downloadUrl;
    // An offer needs all three: an answer, an accepted address and a version to name.
    const bool offer = requestSucceeded && !download.isEmpty() && !newVersion.isEmpty();
    // An automatic check stays silent unless it has something to offer; failures and up-to-date
    // answers are told only to a user who asked.
    if (!offer && !userInitiated)
        return;
    QString subject;
    QString text;
    QStringList buttons;
    std::vector<PopupContent::Callback> callbacks;
    if (offer) {
        // In the text below, the two-argument arg() fills both places in one pass, so a %2 inside
        // the server's version is not taken for a place marker.
        subject = tr("A New version of Vel Zuradezudi is available!");
        // The version is the server's answer.
        text = PopupContent::richTextOf(
            tr("Vel Zuradezudi %1 is now available - you have %2. Would you like to download it now?")
                .arg(newVersion, currentVersion));
        buttons = {tr("Install now"), tr("Later")};
        // Callbacks pair with the buttons by position, the empty one belonging to Later. The
        // address is captured by value because the locals here are gone by the time the user
        // answers.
        callbacks = {[download](const PopupContent* content) {
                         // The cast gives null for any other content type, which then counts as
                         // not shown.
                         const auto* shown = dynamic_cast<const UpdateCheckPopup*>(content);
                         if (shown && shown->wasPresented())
                             QDesktopServices::openUrl(download);
                         else
                             qWarning() << "Update offer answered without being shown: the download is not opened";
                     },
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
        new UpdateCheckPopup(PopupContent::SimplePopup, tr("Updating Vel Zuradezudi"), subject, text, QString(),
                             buttons, callbacks, kCheckForUpdateDialogIcon, false));
}

} // namespace common::checkforupdate

} // namespace ui
