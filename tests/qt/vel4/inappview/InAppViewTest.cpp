#include "ViewProcess.h"
#include "XDisplay.h"

#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/NoXServer.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <QColor>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>
#include <utility>

namespace inappview_test {

namespace {

using testsupport::LoopbackHttpServer;

constexpr int kWidth = 904;
constexpr int kHeight = 638;
const QColor kBackground(0x23, 0x23, 0x23);

class InAppView : public testing::Test {
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            VZ_NO_X_SERVER("no X server");
        ASSERT_TRUE(display.usable());
        // Each test starts from the store of a new user.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orv"), QStringLiteral("Vel Zuradezudi 7"))
            .clear();
    }

    // The store's language row of a page language.
    static void storeLanguage(int row) { storeValue(QStringLiteral("currentLanguage"), row); }

    // Waits until the page of the address is shown, and gives the line of it.
    static bool pageShown(const QString& url)
    {
        return waitFor([&] { return ViewProcess::logged(QStringLiteral("page shown: ") + url); });
    }

    // The view's own window inside the parent, once it is there.
    std::uint32_t viewWindow(const ParentWindow& parent)
    {
        std::vector<std::uint32_t> children;
        waitFor([&] { return !(children = display.children(parent.id())).empty(); });
        return children.empty() ? 0 : children.front();
    }

    XDisplay display{qEnvironmentVariable("DISPLAY").toStdString()};
};

// The program's environment with the in-app pages on the test's server.
std::map<QString, QString> servedBy(const LoopbackHttpServer& server)
{
    return {{QStringLiteral("ORV_VEL_INAPPMESSAGES_SERVER"), QString::fromStdString(server.authority())}};
}

const QString kOfflineGerman = QStringLiteral("qrc:/res/offline_webpages/iav_vel/de.html");

TEST_F(InAppView, StartUpErrorsEndItWithTheirCodesAndShowNoWindow)
{
    ParentWindow withoutOwner({QStringLiteral("--pid=0")});
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ended.waitForFinished(-1);
    ParentWindow ownerGone({QStringLiteral("--pid=%1").arg(ended.processId())});
    ASSERT_NE(withoutOwner.id(), 0u);
    ASSERT_NE(ownerGone.id(), 0u);
    const struct {
        QStringList arguments;
        int code;
        const char* message;
    } cases[] = {
        {{}, 1, "Parent window not set"},
        {{"--wnd=abc"}, 2, "Parent window format is invalid"},
        {{"--wnd="}, 2, "Parent window format is invalid"},
        {{"--wnd=-7"}, 2, "Parent window format is invalid"},
        {{"--wnd=18446744073709551616"}, 2, "Parent window format is invalid"},
        {{"--wnd=18446744073709551615"}, 3, "Parent window is invalid"},
        {{"--wnd=536870000"}, 3, "Parent window is invalid"},
        {{QStringLiteral("--wnd=%1").arg(withoutOwner.id())}, 4, "failed to open parent process"},
        {{QStringLiteral("--wnd=%1").arg(ownerGone.id())}, 4, "failed to open parent process"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ViewProcess view;
        view.start(c.arguments);
        EXPECT_EQ(view.exitCode(), c.code);
        const QString log = ViewProcess::log();
        const QStringList lines = log.split('\n').filter(QString::fromUtf8(c.message));
        // Qt's critical messages are the log's errors.
        EXPECT_TRUE(!lines.isEmpty() && lines.front().contains(QStringLiteral("[error]"))) << log.toStdString();
        // The view is made after every check: a failed start never loaded it.
        EXPECT_FALSE(log.contains(QStringLiteral("display mode shown"))) << log.toStdString();
    }
    EXPECT_TRUE(display.children(withoutOwner.id()).empty());
}

// Without a display (asked for another platform or not) the program says
// so in one line and ends, instead of aborting in the platform's start and
// leaving a crash report behind.
TEST(InAppViewWithoutDisplay, EndsWithOneLineAndNoCrashReport)
{
    testsupport::TestRoot run;
    run.setEnv("DISPLAY", std::nullopt);
    for (const char* platform : {"offscreen", "xcb"}) {
        SCOPED_TRACE(platform);
        run.setEnv("QT_QPA_PLATFORM", platform);
        const testsupport::RunResult result =
            testsupport::runProgram(INAPPVIEW_EXECUTABLE, {"--wnd=4194305"}, run.path());
        EXPECT_EQ(result.exitCode, 7) << result.err;
        QStringList lines = QString::fromStdString(result.err).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << result.err;
        EXPECT_TRUE(lines.front().startsWith(QStringLiteral("inappview: No X display: DISPLAY is not set")))
            << result.err;
        std::error_code none;
        EXPECT_FALSE(std::filesystem::exists(
            run.dataHome() / "Orv" / "Vel Zuradezudi 7" / "Inappview" / "crash_reports" / "pending", none));
    }
}

// The rest of the line of the view's log after the text, of its last line
// that holds it; empty when none does.
QString afterInLog(const QString& text)
{
    const QString log = ViewProcess::log();
    const qsizetype at = log.lastIndexOf(text);
    if (at < 0)
        return {};
    const qsizetype from = at + text.size();
    const qsizetype end = log.indexOf('\n', from);
    return log.mid(from, end < 0 ? -1 : end - from);
}

// What the offline page logs of the tab it shows: its text, its links, and
// "bottom of height" (the end of its content and of the view), once shown.
QStringList shownTab(const QString& name)
{
    QStringList parts;
    waitFor([&] { return (parts = afterInLog("offline page: tab shown: " + name + '\t').split('\t')).size() == 3; });
    return parts;
}

// Whether the "bottom of height" of a shown tab says its content ends inside the view.
bool inView(const QString& extent)
{
    const QStringList numbers = extent.split(QStringLiteral(" of "));
    return numbers.size() == 2 && numbers[0].toInt() > 0 && numbers[0].toInt() <= numbers[1].toInt();
}

// The page's tabs where it lays them out, from the top left of the page.
std::map<QString, QPoint> tabPlaces()
{
    std::map<QString, QPoint> places;
    waitFor([&] {
        places.clear();
        for (const QString& tab : afterInLog(QStringLiteral("offline page: tabs: ")).split(' ', Qt::SkipEmptyParts)) {
            const QStringList nameAndPlace = tab.split('@');
            const QStringList xy = nameAndPlace.value(1).split(',');
            if (xy.size() == 2)
                places[nameAndPlace[0]] = QPoint(xy[0].toInt(), xy[1].toInt());
        }
        return places.size() == 3;
    });
    return places;
}

// The page lies below the title bar (22 high) and the column's spacing of 1.
constexpr int kPageTop = 23;

TEST_F(InAppView, OfflinePageInTheStoredLanguageInsideTheParentWindow)
{
    storeLanguage(0); // de
    ParentWindow parent;
    ViewProcess view;
    view.startOver(parent);
    ASSERT_TRUE(pageShown(kOfflineGerman));
    EXPECT_TRUE(ViewProcess::logged(QStringLiteral("Vel Zuradezudi 7\tInhalt nicht verfügbar")));

    // What's new, at first: the welcome picture, and the note that the
    // content needs the connection, in view.
    const QStringList news = shownTab(QStringLiteral("whatsnew"));
    ASSERT_EQ(news.size(), 3) << ViewProcess::log().toStdString();
    EXPECT_EQ(news[0], QStringLiteral("Inhalt nicht verfügbar Überprüfen Sie Ihre Internetverbindung und versuchen Sie "
                                      "es erneut."));
    EXPECT_TRUE(inView(news[2])) << news[2].toStdString();

    const std::uint32_t child = viewWindow(parent);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(display.geometry(child), QRect(0, 0, kWidth, kHeight));
    // The page draws in another process: wait for the heading's white
    // letters, below the welcome picture and away from the busy indicator.
    QImage shot;
    const auto count = [&](const QRect& rect, const std::function<bool(const QColor&)>& test) {
        int found = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                found += test(shot.pixelColor(x, y));
        return found;
    };
    const auto white = [](const QColor& color) { return color.lightness() > 240; };
    const QRect belowIndicator(0, kHeight / 2 + 40, kWidth, kHeight / 2 - 40 - 50);
    const bool headingDrawn = waitFor([&] {
        shot = display.screenshot(display.geometry(parent.id()));
        return !shot.isNull() && count(belowIndicator, white) > 50;
    });
    shot.save(QStringLiteral(SHOTS_COPY "/inappview-whatsnew.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(headingDrawn);
    // The background in the bottom row's margin, the title bar above.
    EXPECT_EQ(shot.pixelColor(4, kHeight - 4), kBackground);
    EXPECT_NE(shot.pixelColor(4, 4), kBackground);
    EXPECT_NE(shot.pixelColor(4, 4), QColor(Qt::black));
    // The orange "Close" at the right of the bottom row, the white label left of the combo box.
    EXPECT_GT(count(QRect(kWidth - 90, kHeight - 34, 80, 24), [](const QColor& c) { return c.saturation() > 150; }),
              500);
    EXPECT_GT(count(QRect(kWidth - 10 - 80 - 227 - 130, kHeight - 34, 120, 24),
                    [](const QColor& c) { return c.lightness() > 160; }),
              50);

    // Each other tab by a click where the page shows it.
    const std::map<QString, QPoint> places = tabPlaces();
    ASSERT_EQ(places.size(), 3u) << ViewProcess::log().toStdString();
    const QString redirect = QStringLiteral("https://www.orv.example/de/redirect/velcollection/");
    const struct {
        const char* tab;
        QStringList texts;
        QString links;
    } tabs[] = {
        {"help",
         {"Hilfe & Support", "Benutzerhandbuch", "Kundensupport", "Benutzerforum"},
         redirect + "userguide " + redirect + "support-request " + redirect + "forum"},
        {"shop", {"Weitere Fotosoftware von Orv", "Jetzt kaufen"}, redirect + "shop"},
        {"whatsnew", {"Inhalt nicht verfügbar"}, QString()},
    };
    const QRect place = display.geometry(parent.id());
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        ASSERT_EQ(places.count(t.tab), 1u);
        const int before = ViewProcess::log().count(QStringLiteral("offline page: tab shown: "));
        display.click(place.topLeft() + QPoint(0, kPageTop) + places.at(t.tab));
        ASSERT_TRUE(waitFor(
            [&] { return ViewProcess::log().count(QStringLiteral("offline page: tab shown: ")) > before; }));
        const QStringList shown = shownTab(QString::fromLatin1(t.tab));
        ASSERT_EQ(shown.size(), 3);
        for (const QString& text : t.texts)
            EXPECT_TRUE(shown[0].contains(text)) << text.toStdString() << " in " << shown[0].toStdString();
        EXPECT_EQ(shown[1], t.links);
        EXPECT_TRUE(inView(shown[2])) << shown[2].toStdString();
        // The page as it is drawn once the tab has changed it and it rests
        // (two screenshots alike), kept to be looked at.
        const QImage previous = shot;
        QImage last;
        EXPECT_TRUE(waitFor([&] {
            last = std::exchange(shot, display.screenshot(place));
            return !shot.isNull() && shot != previous && shot == last;
        }));
        shot.save(QStringLiteral(SHOTS_COPY "/inappview-%1.png").arg(QLatin1String(t.tab)));
    }
    parent.kill();
    EXPECT_EQ(view.exitCode(), 0);
}

TEST_F(InAppView, OnlinePageFromTheServerOrTheOfflinePage)
{
    storeLanguage(0);
    const std::string page = "<html><head><title>Online news</title></head><body><h1>News</h1></body></html>";
    const struct {
        const char* name;
        std::string answer;
        bool online;
    } cases[] = {
        {"served", LoopbackHttpServer::reply(200, "OK", page, "Content-Type: text/html\r\n"), true},
        {"server error with a page", LoopbackHttpServer::reply(500, "Internal Server Error", page,
                                                               "Content-Type: text/html\r\n"), false},
        {"server error without a page", LoopbackHttpServer::reply(500, "Internal Server Error", ""), false},
        {"not found", LoopbackHttpServer::reply(404, "Not Found", page, "Content-Type: text/html\r\n"), false},
    };
    LoopbackHttpServer server;
    const QString online = QStringLiteral("http://%1/velcollection/redirect/?product=velcollection&language=de")
                               .arg(QString::fromStdString(server.authority()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setBehaviour({.answer = c.answer});
        server.clear();
        ParentWindow parent;
        ViewProcess view(servedBy(server));
        view.startOver(parent);
        if (c.online) {
            EXPECT_TRUE(pageShown(online));
            EXPECT_TRUE(ViewProcess::logged(QStringLiteral("Online news\tNews")));
        } else {
            EXPECT_TRUE(pageShown(kOfflineGerman));
        }
        EXPECT_FALSE(server.requests().empty());
        EXPECT_EQ(server.requests().front().rfind("GET /velcollection/redirect/?product=velcollection&language=de", 0),
                  0u);
        // The pages of this platform.
        const std::string request = server.requests().front();
        EXPECT_NE(request.substr(0, request.find('\n')).find("&platform=linux "), std::string::npos) << request;
        parent.kill();
        EXPECT_EQ(view.exitCode(), 0);
    }
}

// A host whose name has no address leaves the online page nothing to load:
// the offline page comes without the web engine asking for it. Through a
// proxy, which looks the name up itself, the online page is asked for all
// the same.
TEST_F(InAppView, AHostWithoutAnAddressGivesTheOfflinePageUnlessAProxyIsAsked)
{
    LoopbackHttpServer proxy;
    proxy.setBehaviour({.answer = LoopbackHttpServer::reply(502, "Bad Gateway", "")});
    const QString host = QStringLiteral("inappmessages.invalid");
    const QString proxyUrl = QStringLiteral("http://%1").arg(QString::fromStdString(proxy.authority()));
    const struct {
        const char* name;
        QString proxy;
    } cases[] = {
        {"no proxy", QString()},
        {"a proxy", proxyUrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proxy.clear();
        std::map<QString, QString> environment{{QStringLiteral("ORV_VEL_INAPPMESSAGES_SERVER"), host}};
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            environment[QString::fromLatin1(name)] = c.proxy;
        ParentWindow parent;
        ViewProcess view(environment);
        view.startOver(parent);
        ASSERT_TRUE(pageShown(kOfflinePage)) << ViewProcess::log().toStdString();
        const bool askedOnline = ViewProcess::logged(QStringLiteral("page load: 0 0 0 https://") + host);
        const bool offlineAtOnce = ViewProcess::logged(QStringLiteral("no address for ") + host);
        if (c.proxy.isEmpty()) {
            EXPECT_FALSE(askedOnline) << ViewProcess::log().toStdString();
            EXPECT_TRUE(offlineAtOnce);
            EXPECT_TRUE(proxy.requests().empty());
        } else {
            EXPECT_TRUE(askedOnline) << ViewProcess::log().toStdString();
            EXPECT_FALSE(offlineAtOnce);
            ASSERT_FALSE(proxy.requests().empty());
            EXPECT_EQ(proxy.requests().front().rfind("CONNECT " + host.toStdString() + ":443 ", 0), 0u)
                << proxy.requests().front();
        }
        parent.kill();
        EXPECT_EQ(view.exitCode(), 0);
    }
}

// A page that cannot be had leaves its place to the offline page without
// the web engine's own error page ("This site can't be reached") showing on
// the way: the page's area, read back from the screen from the start until
// the offline page shows, never turns to the error page's white.
TEST_F(InAppView, AFailedLoadNeverShowsTheWebEnginesErrorPage)
{
    storeLanguage(0);
    LoopbackHttpServer closing;
    closing.setBehaviour({.answer = ""});
    const struct {
        const char* name;
        std::map<QString, QString> environment;
    } cases[] = {
        {"the connection refused", {}},
        {"closed without an answer", servedBy(closing)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParentWindow parent;
        ViewProcess view(c.environment);
        view.startOver(parent);
        const QRect place = display.geometry(parent.id());
        const QRect page(place.x(), place.y() + kPageTop, kWidth, kHeight - kPageTop - 50);
        // The share of the page's pixels in a neutral near-white.
        const auto whiteShare = [](const QImage& shot) {
            int white = 0;
            for (int y = 0; y < shot.height(); y += 2)
                for (int x = 0; x < shot.width(); x += 2) {
                    const QColor p = shot.pixelColor(x, y);
                    white += std::min({p.red(), p.green(), p.blue()}) >= 235 &&
                             std::max({p.red(), p.green(), p.blue()}) - std::min({p.red(), p.green(), p.blue()}) <= 8;
                }
            return 4.0 * white / (shot.width() * shot.height());
        };
        double whitest = 0;
        QImage worst;
        int shots = 0;
        const bool offline = waitFor([&] {
            const QImage shot = display.screenshot(page);
            if (!shot.isNull()) {
                ++shots;
                if (const double share = whiteShare(shot); share > whitest) {
                    whitest = share;
                    worst = shot;
                }
            }
            return ViewProcess::logged(QStringLiteral("page shown: ") + kOfflineGerman);
        });
        ASSERT_TRUE(offline) << ViewProcess::log().toStdString();
        // The online page was asked for and failed: the way the case names.
        EXPECT_TRUE(ViewProcess::logged(QStringLiteral("page load: 3 "))) << ViewProcess::log().toStdString();
        EXPECT_GT(shots, 10);
        if (!worst.isNull())
            worst.save(QStringLiteral(SHOTS_COPY "/inappview-failed-load-whitest.png"));
        EXPECT_LT(whitest, 0.2) << "the error page showed: see inappview-failed-load-whitest.png";
        parent.kill();
        EXPECT_EQ(view.exitCode(), 0);
    }
}

TEST_F(InAppView, EndsWithZeroWhenClosedOrWhenTheParentEnds)
{
    // The title bar's close button sits at its right, a margin in.
    enum How { ParentEnds, Escape, CloseButton, TitleBarClose };
    for (const How how : {ParentEnds, Escape, CloseButton, TitleBarClose}) {
        SCOPED_TRACE(how);
        ParentWindow parent;
        ViewProcess view;
        view.startOver(parent);
        ASSERT_TRUE(pageShown(QStringLiteral("qrc:/res/offline_webpages/iav_vel/en.html")));
        const QRect place = display.geometry(parent.id());
        switch (how) {
        case ParentEnds: parent.kill(); break;
        case Escape: display.key(viewWindow(parent), kEscape); break;
        case CloseButton: display.click(place.topLeft() + QPoint(kWidth - 10 - 40, kHeight - 10 - 12)); break;
        case TitleBarClose: display.click(place.topLeft() + QPoint(kWidth - 18, 14)); break;
        }
        EXPECT_EQ(view.exitCode(), 0);
    }
}

TEST_F(InAppView, ParentEndingWhileThePageLoadsLeavesNoWebEngineProcess)
{
    LoopbackHttpServer server;
    server.setBehaviour({.mode = LoopbackHttpServer::Mode::Silent});
    ParentWindow parent;
    ViewProcess view(servedBy(server));
    view.startOver(parent);
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(90)));
    const std::vector<int> helpers = childProcesses(view.pid());
    EXPECT_FALSE(helpers.empty());
    EXPECT_FALSE(ViewProcess::logged(QStringLiteral("page shown:")));
    parent.kill();
    EXPECT_EQ(view.exitCode(), 0);
    for (const int helper : helpers)
        EXPECT_TRUE(waitFor([&] { return !processExists(helper); })) << helper;
}

TEST_F(InAppView, TheComboBoxShowsTheStoredModeAndStoresAChoiceAtOnce)
{
    storeValue(QStringLiteral("inappview/displayMode"), 2);
    ParentWindow parent;
    ViewProcess view;
    view.startOver(parent);
    ASSERT_TRUE(pageShown(QStringLiteral("qrc:/res/offline_webpages/iav_vel/en.html")));
    EXPECT_TRUE(ViewProcess::logged(QStringLiteral("display mode shown: Once a week")));
    // Opens the list and takes the entry under the stored one: updates only.
    const QRect place = display.geometry(parent.id());
    display.click(place.topLeft() + QPoint(kWidth - 10 - 80 - 10 - 227 / 2, kHeight - 10 - 12));
    display.key(viewWindow(parent), kDown);
    display.key(viewWindow(parent), kReturn);
    EXPECT_TRUE(waitFor([] { return storedValue(QStringLiteral("inappview/displayMode")).toInt() == 3; }));
    EXPECT_TRUE(view.running());
    parent.kill();
    EXPECT_EQ(view.exitCode(), 0);
}

TEST_F(InAppView, OnlyAClickOpensALinkOutsideAndOnlyOverHttp)
{
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("opened.txt"));
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(record).toUtf8());
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    LoopbackHttpServer server;
    const std::string base = "http://" + server.authority();
    // Two links side by side over the whole page, and a script that asks for a window by itself.
    const std::string page =
        "<html><head><title>Links</title><style>a{position:fixed;top:0;bottom:0;width:50%}</style></head><body>"
        "<a style='left:0' target='_blank' href='" + base + "/clicked'>web</a>"
        "<a style='right:0' target='_blank' href='vzapp:open'>other</a>"
        "<script>window.open('" + base + "/scripted', '_blank');</script></body></html>";
    server.setBehaviour({.answer = LoopbackHttpServer::reply(200, "OK", page, "Content-Type: text/html\r\n")});
    ParentWindow parent;
    ViewProcess view({{QStringLiteral("ORV_VEL_INAPPMESSAGES_SERVER"), QString::fromStdString(server.authority())},
                      {QStringLiteral("PATH"), bin.path() + ':' + qEnvironmentVariable("PATH")}});
    view.startOver(parent);
    ASSERT_TRUE(waitFor([] { return ViewProcess::logged(QStringLiteral("Links\t")); }));
    const QRect place = display.geometry(parent.id());
    display.click(place.topLeft() + QPoint(kWidth / 4, kHeight / 2));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(record); }));
    display.click(place.topLeft() + QPoint(kWidth * 3 / 4, kHeight / 2));
    EXPECT_TRUE(waitFor([] { return ViewProcess::logged(QStringLiteral("not opened outside")); }));
    parent.kill();
    EXPECT_EQ(view.exitCode(), 0);
    QFile opened(record);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(opened.readAll()), QString::fromStdString(base + "/clicked\n"));
}

} // namespace

} // namespace inappview_test
