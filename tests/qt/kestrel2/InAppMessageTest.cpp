// The in-app message feed from a TLS server of the test, whose throwaway
// authority the services' configuration trusts: which message shows, what
// is kept for a start without a connection, and what a close leaves.
#include "LinkCatcher.h"

#include "../../common/mixpanel/ServicesEnvironment.h"
#include "../../common/mixpanel/TlsTestServer.h"

#include "inapp/InAppMessageControl.h"
#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"
#include "wrappers/wxStandardPaths.h"

#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QDesktopServices>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The tests fill this struct by position, so the field order matters. With three values given, as
// in {date, "First", "plain"}, the category stays "Low" and the link stays the https default,
// which the tests later expect to be opened.
struct Item {
    std::string date;
    std::string title;
    std::string description;
    std::string category = "Low";
    std::string link = "https://www.orv.example/news";
};

// The fields go into the XML unescaped. Only the description is wrapped in CDATA, so "Buy & save"
// or an <img> tag can be passed as it stands, while an ampersand in a title or "]]>" in a
// description would make the feed malformed.
std::string feedOf(const std::vector<Item>& items)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>News</title>";
    for (const Item& item : items)
        text += "<item><pubDate>" + item.date + "</pubDate><title>" + item.title + "</title><description><![CDATA[" +
                item.description + "]]></description><link>" + item.link + "</link><category>" + item.category +
                "</category></item>";
    return text + "</channel></rss>";
}

using palettetest::LinkCatcher;

class InAppFeed : public testing::Test {
protected:
    // The members' initialisers have run by now, so the TLS server already has its port and
    // folder. This body points the services at the loopback servers and then makes the settings
    // from a file under the test root.
    InAppFeed()
    {
        services_test::useLoopbackServices(root, statistics.authority());
        root.setEnv("ORV_VEL_NETWORK_CABUNDLE", authority.path("ca.pem"));
        settings = std::make_shared<KestrelSettings>(QString::fromStdString((root.path() / "palette.conf").string()),
                                                     QSettings::IniFormat);
        // QDesktopServices calls the slot named "open" on links instead of starting a desktop
        // program. The file scheme is caught as well, so a test can tell that a file link was
        // refused and not merely handed to something else.
        QDesktopServices::setUrlHandler("https", &links, "open");
        QDesktopServices::setUrlHandler("file", &links, "open");
    }
    ~InAppFeed() override
    {
        // The handlers are registered for the whole process and point at links, which is destroyed
        // right after this body.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
    }

    // Creates the folder and returns its path, so that www can be initialised in the member list
    // and exists before the server is given it.
    static std::filesystem::path made(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::string base() const { return "https://127.0.0.1:" + server.port(); }

    // A new palette's control of the feed at the address.
    std::unique_ptr<InAppMessageControl> start(const std::string& address)
    {
        // Controls made in one test share the settings and the sender. A closing date stored
        // through one control is therefore there for the next, which is how a restart is played.
        return std::make_unique<InAppMessageControl>(QString::fromStdString(address), settings, sender);
    }

    // One feed check to its end.
    static void check(InAppMessageControl& control)
    {
        // The spy is attached before the check starts, so a signal sent during the call counts
        // too. In that case the count is already 1 and the wait is skipped, as it would look for a
        // second signal until its 20 seconds ran out. A failed assertion leaves this function but
        // not the calling test.
        QSignalSpy checked(&control, &InAppMessageControl::feedChecked);
        control.readLastMessage();
        ASSERT_TRUE(checked.count() == 1 || checked.wait(20000));
    }

    static QString storedPath() { return wrappers::wxStandardPathsBase::GetStoredMessageFilePath().toQString(); }
    static QString iconPath() { return wrappers::wxStandardPathsBase::GetStoredIconFilePath().toQString(); }

    // The declaration order is the construction order: the authority and www need root, and the
    // server needs both of them. Destruction runs the other way, so the server goes before the
    // folder it serves.
    testsupport::TestRoot root;
    testsupport::LoopbackHttpServer statistics;
    services_test::ThrowawayAuthority authority{root.path()};
    std::filesystem::path www = made(root.path() / "www");
    services_test::TlsServer server{authority, "good", services_test::TlsServer::Mode::Files, www};
    std::shared_ptr<KestrelSettings> settings;
    std::shared_ptr<StatisticsSender> sender = std::make_shared<StatisticsSender>();
    LinkCatcher links;
};

TEST_F(InAppFeed, TheNewestOfThreeIsShownWithItsOwnIconAndKept)
{
    ASSERT_TRUE(authority.ok && !server.port().empty()) << "openssl could not serve the test feed";
    testsupport::writeBytes(www / "newest.png", "icon of the newest");
    testsupport::writeBytes(www / "older.png", "icon of an older one");
    const std::string newestDate = "Wed, 04 Jun 2025 08:00:00 GMT";
    // In UTC the items lie at 2 June 10:00, 4 June 08:00 and 4 June 07:00 (09:00 less two hours).
    // The expected one stands in the middle, so neither taking the first or last item nor
    // comparing clock times would find it.
    testsupport::writeBytes(
        www / "feed.xml",
        feedOf({{"Mon, 02 Jun 2025 10:00:00 +0000", "First", "plain"},
                {newestDate, "Newest",
                 "Hello <img src=\"" + base() + "/newest.png\"/> world", "High"},
                // Later on the clock, earlier in UTC.
                {"Wed, 04 Jun 2025 09:00:00 +0200", "Third", "<img src=\"" + base() + "/older.png\"/>", "Medium"}}));
    auto control = start(base() + "/feed.xml");
    // Attached before the check so that both changes are counted: the message itself, then its
    // icon, which is waited for further down.
    QSignalSpy changed(&control->provider(), &InAppMessageProvider::onMessageChanged);
    // The check returns at once; the feed comes while the events are served.
    QSignalSpy checked(control.get(), &InAppMessageControl::feedChecked);
    control->readLastMessage();
    EXPECT_EQ(checked.count(), 0);
    EXPECT_FALSE(control->isVisible());
    ASSERT_TRUE(checked.wait(20000));

    EXPECT_TRUE(control->isVisible());
    InAppMessageDescription* shown = control->provider().message();
    EXPECT_EQ(shown->caption(), "Newest");
    // Two spaces remain, one from each side of the removed image tag.
    EXPECT_EQ(shown->messageText(), "Hello  world");
    EXPECT_EQ(shown->importance(), InAppMessageDescription::IMPORTANCE_HIGH);
    // The date is kept as the feed wrote it, with "GMT", and not in a normalised form.
    EXPECT_EQ(settings->value("lastDateDisplayed").toString().toStdString(), newestDate);
    const QSettings stored(storedPath(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("Caption").toString(), "Newest");
    EXPECT_EQ(stored.value("Text").toString(), "Hello  world");
    EXPECT_EQ(stored.value("Link").toString(), "https://www.orv.example/news");
    EXPECT_EQ(stored.value("Importance").toInt(), 0);

    // The icon follows: the shown message's own.
    ASSERT_TRUE(changed.count() >= 2 || changed.wait(20000));
    // The address is that of the local copy, not of the server. The pointer was taken before the
    // icon arrived, so this also relies on the provider updating the same message object.
    EXPECT_EQ(shown->iconUrl(), QUrl::fromLocalFile(iconPath()).toString());
    EXPECT_EQ(testsupport::readBytes(iconPath().toStdString()), "icon of the newest");

    // The same feed again shows the same message.
    check(*control);
    // Having been displayed does not hide a message: its date equals lastDateDisplayed here and it
    // still shows. Closing is what hides it.
    EXPECT_EQ(control->provider().message()->caption(), "Newest");

    control->openUrlInMessage();
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened[0], QUrl("https://www.orv.example/news"));
    // The usage event is sent in the background, so the request has to be waited for before it is
    // read.
    ASSERT_TRUE(statistics.waitForRequests(1, 10s));
    EXPECT_NE(services_test::trackedJson(statistics.requests()[0]).find("\"Action\": \"Link opened\""),
              std::string::npos);
}

// The steps build on each other through the shared settings and the stored file: shown online,
// restored offline and closed, hidden from both sources, then replaced by a newer item.
TEST_F(InAppFeed, AClosedMessageNeverComesBackAlsoWhenRestoredFromTheFile)
{
    ASSERT_TRUE(authority.ok && !server.port().empty()) << "openssl could not serve the test feed";
    testsupport::writeBytes(www / "feed.xml", feedOf({{"Tue, 03 Jun 2025 10:00:00 +0000", "Offer", "Buy & save"}}));
    {
        auto control = start(base() + "/feed.xml");
        check(*control);
        ASSERT_TRUE(control->isVisible());
        // Not a fragment once wrapped: the text as it stands, no icon.
        EXPECT_EQ(control->provider().message()->messageText(), "Buy & save");
        // The item has no image, so the icon is one built into the program's resources.
        EXPECT_TRUE(control->provider().message()->iconUrl().startsWith("qrc:/"));
    }
    {
        // Offline: the stored message, which the user closes.
        auto control = start(base() + "/missing.xml");
        // The file missing.xml does not exist in www, so no feed arrives. The check still ends
        // with feedChecked, and the message stored by the previous control is shown.
        check(*control);
        ASSERT_TRUE(control->isVisible());
        EXPECT_EQ(control->provider().message()->caption(), "Offer");
        control->closeMessage();
        EXPECT_FALSE(control->isVisible());
        // A close works in two places. The stored file is gone, so an offline start has nothing to
        // restore, and the item's date is recorded, so the same item in the feed stays hidden.
        EXPECT_FALSE(QFile::exists(storedPath()));
        EXPECT_EQ(settings->value("lastDateClosed").toString(), "Tue, 03 Jun 2025 10:00:00 +0000");
        ASSERT_TRUE(statistics.waitForRequests(1, 10s));
        const std::string event = services_test::trackedJson(statistics.requests()[0]);
        EXPECT_NE(event.find("\"Action\": \"Closed\""), std::string::npos) << event;
        EXPECT_NE(event.find("\"Title\": \"Offer\""), std::string::npos) << event;
    }
    for (const char* feed : {"/feed.xml", "/missing.xml"}) {
        auto control = start(base() + feed);
        check(*control);
        EXPECT_FALSE(control->isVisible()) << feed;
    }
    // A newer item shows again.
    testsupport::writeBytes(www / "feed.xml", feedOf({{"Tue, 03 Jun 2025 10:00:00 +0000", "Offer", "Buy & save"},
                                                      {"Tue, 03 Jun 2025 10:00:01 +0000", "Later", "x"}}));
    // The new item is one second later than the closed one, 10:00:01 against 10:00:00, so the
    // comparison has to use the full time and not just the day.
    auto control = start(base() + "/feed.xml");
    check(*control);
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(control->provider().message()->caption(), "Later");
}

TEST_F(InAppFeed, OnlyHttpsIsFetchedOrOpened)
{
    // A message from an earlier run, shown instead.
    InAppMessageDescription earlier;
    earlier.setCaption("Earlier");
    earlier.setImportance(InAppMessageDescription::IMPORTANCE_LOW);
    earlier.setLink("file:///etc/passwd");
    // Written before the control is made, so that it is the message to fall back on when no feed
    // is fetched.
    earlier.serializeToFile(storedPath());

    // This server would answer with a valid feed. An empty request list therefore shows that the
    // address was turned down before any request, not that a fetch went wrong.
    testsupport::LoopbackHttpServer plain;
    plain.setBehaviour({testsupport::LoopbackHttpServer::Mode::Answer,
                        testsupport::LoopbackHttpServer::reply(200, "OK", feedOf({{"Tue, 03 Jun 2025 10:00:00 GMT", "Plain", "x"}}))});
    testsupport::QtMessageCapture messages;
    auto control = start("http://" + plain.authority() + "/feed.xml");
    check(*control);
    EXPECT_TRUE(plain.requests().empty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "is no https address; it is not fetched"));
    EXPECT_EQ(control->provider().message()->caption(), "Earlier");
    // No icon was stored for this message, and its low importance selects the icon that medium and
    // low share.
    EXPECT_EQ(control->provider().message()->iconUrl(),
              "qrc:/kestrel2/logic/res/images/icon-in-app-message-medium-or-low.svg");

    control->openUrlInMessage();
    EXPECT_TRUE(links.opened.isEmpty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "is no https address; it is not opened"));
}

TEST(InAppMessage, FeedDatesAreReadIntoUtc)
{
    // An empty result stands for an invalid date. An offset is subtracted: 04:00 at +0200 is 02:00
    // UTC, and at -0500 it is 09:00. EDT is four hours behind, giving 08:00, in a text that also
    // lacks weekday and seconds. Rejected are a missing or unknown zone, a day that does not
    // exist, the ISO form and empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"Tue, 10 Jun 2025 04:00:00 +0200", "2025-06-10T02:00:00Z"},
        {"Tue, 10 Jun 2025 04:00:00 -0500", "2025-06-10T09:00:00Z"},
        {"Tue, 10 Jun 2025 04:00:00 GMT", "2025-06-10T04:00:00Z"},
        {"10 Jun 2025 04:00 EDT", "2025-06-10T08:00:00Z"},
        {"Tue, 10 Jun 2025 04:00:00", ""},
        {"Tue, 10 Jun 2025 04:00:00 XYZ", ""},
        {"Tue, 31 Feb 2025 04:00:00 GMT", ""},
        {"2025-06-10T04:00:00Z", ""},
        {"", ""},
    };
    for (const auto& [text, utc] : cases) {
        const QDateTime date = InAppMessageDescription::fromRssStringToDateTime(text);
        EXPECT_EQ(date.isValid() ? date.toUTC().toString(Qt::ISODate) : QString(), utc) << text;
    }
}

TEST(InAppMessage, CategoriesAreExactAndAnythingElseIsMediumWithAWarning)
{
    const std::pair<const char*, InAppMessageDescription::ImportanceLevel> cases[] = {
        {"High", InAppMessageDescription::IMPORTANCE_HIGH},
        {"Medium", InAppMessageDescription::IMPORTANCE_MEDIUM},
        {"Low", InAppMessageDescription::IMPORTANCE_LOW},
        {"high", InAppMessageDescription::IMPORTANCE_MEDIUM},
        {"", InAppMessageDescription::IMPORTANCE_MEDIUM},
    };
    for (const auto& [category, level] : cases) {
        // A new capture for each case keeps the warning of one case from counting for the next.
        testsupport::QtMessageCapture messages;
        EXPECT_EQ(StringToLevel(category), level) << category;
        // Medium is both a proper value and the fallback. "Medium" must give it silently, whereas
        // "high" and the empty text must give it with the warning.
        EXPECT_EQ(messages.contains(QtWarningMsg, "Message importance level parcing error, using default"),
                  level == InAppMessageDescription::IMPORTANCE_MEDIUM && QLatin1String(category) != "Medium")
            << category;
    }
}

} // namespace

