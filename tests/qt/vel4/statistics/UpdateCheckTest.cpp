/*
 * Runs the update check against a loopback HTTP server and watches what follows: the popup shown,
 * the addresses handed to the desktop, the requests received and the stored time of the last
 * check. A test sets the server's answer first, then calls the check and reads the results at
 * once, so the check must finish its exchange before it returns. Its argument tells a check the
 * user asked for from an automatic one. The last test calls the address filter directly, without
 * server or popups.
 */
#include "ServicesEnvironment.h"

#include <common/CheckForUpdate.h>
#include <settings/LegacyConfigFormat.h>
#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>
#include <velControls/PopupController.h>

#include <QDateTime>
#include <QDesktopServices>
#include <gtest/gtest.h>

namespace {

using testsupport::answerPopup;
using testsupport::closeAllPopups;
using testsupport::LoopbackHttpServer;
using testsupport::shownPopup;
using ui::velControls::PopupContent;
using ui::velControls::PopupController;

// Builds the service's SOAP reply. Both texts are inserted unescaped, so they must not hold
// characters such as & or <. An empty address stands for "no update".
std::string offer(const std::string& url, const std::string& version)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
           R"(<soap:Body><FindUpdateResponse xmlns="https://updates.orv.example/CheckForUpdates"><downloadURL>)" +
           url + "</downloadURL><newVersion>" + version +
           "</newVersion></FindUpdateResponse></soap:Body></soap:Envelope>";
}

// Receives what the desktop services are asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // The handler covers https only and is found by the slot's name, so open() must stay a slot
    // under that name.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // The registration is process-wide and would otherwise outlast this object.
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.push_back(url); }
};

// Gives each test its own settings root and server, and starts with the check enabled and no popup
// open. Popups belong to a shared controller, so they are closed both before and after a test.
class UpdateCheck : public testing::Test {
protected:
    UpdateCheck()
    {
        services_test::useLoopbackServices(root, server.authority());
        closeAllPopups();
        setConfig("Checkforupdate/IsEnabled", true);
        // Zero puts the last check at the epoch, which makes an automatic check due.
        setConfig("Checkforupdate/LastCheck", "0");
    }
    ~UpdateCheck() override { closeAllPopups(); }
    static void setConfig(const QString& key, const QVariant& value)
    {
        settings::legacy::writeSharedConfigValue(settings::legacy::sharedConfigSettings(), key, value);
    }
    static QString config(const QString& key)
    {
        return settings::legacy::readSharedConfigValue(settings::legacy::sharedConfigSettings(), key).toString();
    }
    // Sets the reply for the requests that follow; it stays in force until the next call, so one
    // answer can serve several checks.
    void answer(int status, const std::string& body)
    {
        server.setBehaviour({LoopbackHttpServer::Mode::Answer, LoopbackHttpServer::reply(status, "X", body)});
    }

    testsupport::TestRoot root;
    LoopbackHttpServer server;
};

TEST_F(UpdateCheck, AnswersDriveThePopups)
{
    const char* const upToDate = "You're up-to-date!";
    // An offer with a refused address is reported as "up-to-date", not as an error; only the
    // failing HTTP status gives "Request failed". The address whose host merely begins with the
    // allowed name shows that the whole host has to match.
    const struct {
        int status;
        std::string body;
        const char* subject;
        int buttons;
    } cases[] = {
        {200, offer("https://download.orv.example/vz.tar", "7.1.0"), "A New version of Vel Zuradezudi is available!", 2},
        // The client compares no versions: an offer is an offer.
        {200, offer("https://download.orv.example/vz.tar", "7.0.4"), "A New version of Vel Zuradezudi is available!", 2},
        {200, offer("", "7.1.0"), upToDate, 1},
        {200, offer("http://download.orv.example/vz.tar", "7.1.0"), upToDate, 1},
        {200, offer("file:///usr/bin/xterm", "7.1.0"), upToDate, 1},
        {200, offer("https://download.orv.example.evil.example/vz.tar", "7.1.0"), upToDate, 1},
        {200, offer("https://user@download.orv.example/vz.tar", "7.1.0"), upToDate, 1},
        {200, "{not xml", upToDate, 1},
        {500, "<html>error</html>", "Request failed", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        answer(c.status, c.body);
        // A requested check runs in each round, however recent the last one is, and also reports
        // failures and "up to date".
        ui::checkForUpdate(true);
        const PopupContent* popup = shownPopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->subject(), c.subject);
        EXPECT_EQ(popup->title(), "Updating Vel Zuradezudi");
        EXPECT_EQ(popup->buttons()->rowCount(), c.buttons);
        EXPECT_FALSE(popup->showAgain());
        // Closes this round's popup so that the next round finds its own.
        answerPopup(PopupContent::CLOSE_BUTTON);
    }
}

TEST_F(UpdateCheck, TheDownloadOpensOnlyFromAnOfferTheUserSaw)
{
    answer(200, offer("https://download.orv.example/vz.tar", "7.1.0"));
    OpenedUrls opened;
    testsupport::QtMessageCapture messages;

    // Popups suppressed (no user interface): the offer is answered with its first button at once.
    PopupController::instance().setEnabled(false);
    // The first button is "Install now", so an offer answered automatically could start a download
    // nobody agreed to. It must leave a warning and open nothing.
    ui::checkForUpdate(false);
    // The controller is shared, so it is enabled again before anything is checked; the second half
    // needs a visible popup.
    PopupController::instance().setEnabled(true);
    EXPECT_FALSE(shownPopup());
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Update offer answered without being shown"));

    ui::checkForUpdate(true);
    PopupContent* popup = shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(testsupport::shownText(*popup),
              "Vel Zuradezudi 7.1.0 is now available - you have 7.0.4. Would you like to download it now?");
    EXPECT_EQ(testsupport::buttonTexts(*popup), (QStringList{"Install now", "Later"}));
    // The time is stored in seconds since the epoch; the margin of 5 allows for the time the test
    // itself takes.
    EXPECT_NEAR(config("Checkforupdate/LastCheck").toLongLong(), QDateTime::currentSecsSinceEpoch(), 5);
    // The popup window loads the view the content names, and the user presses "Install now".
    EXPECT_FALSE(popup->property("url").toString().isEmpty());
    answerPopup(PopupContent::DEFAULT_OK_BUTTON);
    // Exactly one address in the list also confirms that the suppressed offer added none.
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl("https://download.orv.example/vz.tar")});
}

TEST_F(UpdateCheck, AutomaticCheckIsQuietAndDue)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    answer(200, offer("", ""));
    setConfig("Checkforupdate/IsEnabled", false);
    // Even when disabled, the check comes due after a long enough pause: 30 days (30 * 86400 =
    // 2592000 seconds) sends no request, 61 days sends one.
    setConfig("Checkforupdate/LastCheck", QString::number(now - 30 * 86400));
    ui::checkForUpdate(false);
    EXPECT_TRUE(server.requests().empty());
    setConfig("Checkforupdate/LastCheck", QString::number(now - 61 * 86400));
    ui::checkForUpdate(false);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(shownPopup()); // up to date: no popup unasked

    setConfig("Checkforupdate/IsEnabled", true);
    setConfig("Checkforupdate/LastCheck", "0");
    answer(503, "");
    ui::checkForUpdate(false);
    EXPECT_FALSE(shownPopup());
    // A failed check leaves the stored time alone, so the next automatic check is still due.
    EXPECT_EQ(config("Checkforupdate/LastCheck"), "0");
    // The same 503 answer that stayed silent above is shown once the user asks.
    ui::checkForUpdate(true);
    const PopupContent* popup = shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->subject(), "Request failed");
}

// The filter returns the parsed address when it accepts it and an empty QUrl when it refuses.
TEST(DownloadAddress, HttpsOnTheAllowedHostOnly)
{
    using ui::common::checkforupdate::acceptedDownloadUrl;
    const QString allowed = QStringLiteral("download.orv.example");
    EXPECT_EQ(acceptedDownloadUrl("https://download.orv.example/a/vz.tar?x=1", allowed),
              QUrl("https://download.orv.example/a/vz.tar?x=1"));
    // Host names are case-insensitive, so capitals must not lead to a refusal.
    EXPECT_FALSE(acceptedDownloadUrl("https://DOWNLOAD.orv.example/vz.tar", allowed).isEmpty());
    // Refused are another scheme or none, an explicit port, user information, another host and an
    // empty text. The doubled backslash is a single one in the address: some parsers read it as a
    // slash and see the allowed host, others take what follows the @ as the host.
    for (const char* refused : {"http://download.orv.example/vz.tar", "https://download.orv.example:8443/vz.tar",
                                "https://a@download.orv.example/", "https://other.example/", "javascript:alert(1)",
                                "https://download.orv.example\\@evil.example/", "//download.orv.example/", ""})
        EXPECT_TRUE(acceptedDownloadUrl(refused, allowed).isEmpty()) << refused;
}

} // namespace

#include "UpdateCheckTest.moc"
