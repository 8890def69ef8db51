// The real palette process beside the test host's main window, a window of
// another process, on an X server of the test's own: where the collapsed
// palette and the palette's other windows stand, what the about card shows
// and what the programs the palette opens get from it.
#include "PaletteFixture.h"
#include "PaletteProcessFixture.h"

#include <testsupport/ScreenGrab.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using palettetest::kLong;
using Rect = testhost::XDisplay::Rect;

bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string text(const Rect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

// The title bar's collapse button, and the expand button in its place once collapsed.
constexpr int kCollapseX = 205, kCollapseY = 12;
// The close button of the title bar.
constexpr int kCloseX = 216, kCloseY = 12;

class PalettePlaces : public palettetest::PaletteProcess {
protected:
    void SetUp() override
    {
        PaletteProcess::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        palettetest::InstallTree(root).installShippedDescriptors();
        palettetest::installUserDatabase();
    }

    void TearDown() override
    {
        if (host && host->process() && host->process()->running()) {
            EXPECT_EQ(host->close(kLong), 0);
        }
    }

    void start(std::map<std::string, std::string> environment = {})
    {
        ASSERT_NO_FATAL_FAILURE(launch(std::nullopt, std::move(environment)));
        ASSERT_TRUE(host->waitUntilReady(kLong));
        ASSERT_TRUE(host->palette().call("setVisible", "true").ok);
        ASSERT_TRUE(palettetest::waitUntil([&] { return host->display().isViewable(palette()); }));
    }

    std::uint32_t palette() { return host->display().findWindow("Kestrel Tool"); }
    Rect place(std::uint32_t window) { return host->display().geometry(window); }
    bool standsAt(std::uint32_t window, const Rect& wanted)
    {
        return palettetest::waitUntil([&] { return place(window) == wanted; });
    }

    // The part of the screen the window covers, once it is drawn (its pixels
    // differ from the test host's background at the given point).
    QImage shot(std::uint32_t window, int x, int y, const std::string& name)
    {
        QImage image;
        palettetest::waitUntil([&] {
            const Rect at = place(window);
            image = testsupport::grabScreen(xserver.display()).copy(at.x, at.y, at.width, at.height);
            return !image.isNull() && image.pixelColor(x, y) != QColor(QRgb(testhost::XDisplay::kWindowBackground));
        });
        image.save(QString::fromStdString((root.path() / (name + ".png")).string()));
        if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOTS"))
            image.save(QString::fromStdString((std::filesystem::path(keep) / (name + ".png")).string()));
        return image;
    }
};

// The host window is another process's: its place comes from the window
// system. The collapsed palette stands on its bottom-left corner, and on the
// screen (1280 x 800) wherever the host window is; expanded, it goes back.
TEST_F(PalettePlaces, TheCollapsedPaletteStandsOnTheHostWindowsCornerAndOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const Rect expanded = place(palette());
    const struct {
        const char* name;
        Rect host;
        Rect collapsed;
    } cases[] = {
        {"the host at the screen's top-left", {0, 0, 800, 600}, {0, 576, 227, 24}},
        {"the host moved and smaller", {300, 150, 640, 480}, {300, 606, 227, 24}},
        {"the host reaching below the screen", {200, 500, 800, 600}, {200, 776, 227, 24}},
        {"the host partly left of the screen", {-400, 100, 800, 600}, {0, 676, 227, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->display().moveResize(host->window(), c.host);
        host->display().click(palette(), kCollapseX, kCollapseY);
        EXPECT_TRUE(standsAt(palette(), c.collapsed)) << text(place(palette()));
        host->display().click(palette(), kCollapseX, kCollapseY);
        EXPECT_TRUE(standsAt(palette(), expanded)) << text(place(palette()));
    }
    host->display().moveResize(host->window(), {300, 150, 640, 480});
    host->display().click(palette(), kCollapseX, kCollapseY);
    ASSERT_TRUE(standsAt(palette(), {300, 606, 227, 24}));
    const QImage collapsed = testsupport::grabScreen(xserver.display());
    collapsed.save(QString::fromStdString((root.path() / "collapsed.png").string()));
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOTS"))
        collapsed.save(QString::fromStdString((std::filesystem::path(keep) / "collapsed.png").string()));
    // The title bar in its dark grey over the host window's corner.
    EXPECT_EQ(collapsed.pixelColor(300 + 113, 606 + 2), QColor("#232323"));
    EXPECT_EQ(collapsed.pixelColor(300 + 113, 606 - 2), QColor(QRgb(testhost::XDisplay::kWindowBackground)));
}

// The preferences, the close warning of brush mode and the popups open
// beside the palette, on its right where there is room, with its top.
TEST_F(PalettePlaces, ThePalettesOtherWindowsOpenBesideIt)
{
    orv::vel3::rpc::BooleanMessage smart;
    smart.set_value(true);
    host->server().setReply("IsSmartLayer", smart);
    ASSERT_NO_FATAL_FAILURE(start());
    const Rect at = place(palette());

    host->display().click(palette(), 15, at.height - 14);
    std::uint32_t preferences = 0;
    ASSERT_TRUE(palettetest::waitUntil([&] {
        preferences = host->display().findViewableWindow("Kestrel tool");
        return preferences != 0;
    }));
    EXPECT_TRUE(standsAt(preferences, {at.x + at.width, at.y, 500, 397})) << text(place(preferences));
    const QImage preferencesShot = shot(preferences, 10, 380, "preferences");
    EXPECT_EQ(preferencesShot.pixelColor(10, 380), QColor("#323232"));
    // Its light header, whatever draws the scene.
    EXPECT_GT(preferencesShot.pixelColor(10, 13).lightness(), 160);
    // "Cancel", the left of its two buttons.
    host->display().click(preferences, 500 - 25 - 191 + 44, 397 - 17 - 13);
    ASSERT_TRUE(palettetest::waitUntil([&] { return !host->display().isViewable(preferences); }));

    // In brush mode the close button only warns.
    ASSERT_TRUE(host->palette().call("requestStateChange", "2").ok);
    std::uint32_t warning = 0;
    ASSERT_TRUE(palettetest::waitUntil([&] {
        host->display().click(palette(), kCloseX, kCloseY);
        warning = host->display().findViewableWindow("Vel Zuradezudi 7 Palette");
        return warning != 0;
    }));
    const Rect brushPalette = place(palette());
    const Rect warned = place(warning);
    EXPECT_EQ(warned.x, brushPalette.x + brushPalette.width);
    EXPECT_EQ(warned.y, brushPalette.y);
    EXPECT_EQ(warned.width, 320);
    const QImage warningShot = shot(warning, 4, warned.height / 2, "close-warning");
    EXPECT_EQ(warningShot.pixelColor(4, warned.height / 2), QColor("#323232"));
    // Its "Ok", at its bottom right once its text is laid out, closes it; the palette stays.
    EXPECT_TRUE(palettetest::waitUntil([&] {
        host->display().click(warning, 320 - 16 - 44, place(warning).height - 16 - 13);
        return !host->display().isViewable(warning);
    }));
    EXPECT_TRUE(host->display().isViewable(palette()));
    ASSERT_TRUE(host->palette().call("requestStateChange", "0").ok);

    // A brush variant on a smart object asks first, in a popup beside the palette.
    ASSERT_TRUE(palettetest::waitUntil([&] { return place(palette()).height == at.height; }));
    constexpr int kTile = 43;
    host->display().click(palette(), 222, 24 + 5 * kTile + 21); // open Quell
    std::uint32_t popup = 0;
    ASSERT_TRUE(palettetest::waitUntil([&] {
        host->display().click(palette(), 12 + 98 + 45, 24 + 5 * kTile + 42 + 10 + 9); // its first variant
        popup = host->display().findViewableWindow("Warning");
        return popup != 0;
    }));
    const Rect asked = place(popup);
    EXPECT_EQ(asked.x, at.x + at.width) << text(asked);
    EXPECT_EQ(asked.y, at.y) << text(asked);
    shot(popup, 4, 4, "popup");
}

// The about card shows the whole name with its mark; its acknowledgments
// open the page the installation brings, in a program that gets none of the
// palette's secrets.
TEST_F(PalettePlaces, TheAboutCardFitsItsNameAndItsLinkOpensTheShippedPageWithoutTheSecrets)
{
    const fs::path page = root.machineRoot() / "Orv" / "Kestrel Palette" / "resource" / "acknowledgments.html";
    fs::create_directories(page.parent_path());
    fs::copy_file(fs::path(SHIPPED_APPDATA) / "Kestrel Palette" / "resource" / "acknowledgments.html", page);
    const fs::path bin = root.path() / "bin";
    fs::create_directories(bin);
    testsupport::writeBytes(bin / "xdg-open", "#!/bin/sh\nenv > '" + (root.path() / "opener-env.txt").string() +
                                                  "'\necho \"$@\" > '" + (root.path() / "opened.txt").string() +
                                                  ".part' && mv '" + (root.path() / "opened.txt").string() +
                                                  ".part' '" + (root.path() / "opened.txt").string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    ASSERT_NO_FATAL_FAILURE(start({{"PATH", bin.string() + ":" + (path ? path : "")}}));

    ASSERT_TRUE(host->palette().call("ShowSplashScreen", "").ok);
    std::uint32_t about = 0;
    ASSERT_TRUE(palettetest::waitUntil([&] {
        about = host->display().findViewableWindow(417, 482);
        return about != 0;
    }));
    const QImage card = shot(about, 208, 240, "about");
    // The name's band, across the card: text only inside the card's margins.
    int left = card.width(), right = -1;
    for (int y = 241 - 22; y < 241 + 22; ++y)
        for (int x = 3; x < card.width() - 3; ++x) // inside the hexagon's drawn edges
            if (card.pixelColor(x, y).lightness() < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "the name shows";
    EXPECT_GE(left, 20);
    EXPECT_LE(right, card.width() - 20);
    EXPECT_GT(right - left, 250) << "the name, not a sliver of it";
    // No compositing manager draws this server: the card's corners, outside
    // its hexagon, show the host's window behind it (which reaches 369 px
    // right and 440 px down into the card), never black; the hexagon shows
    // the card up to its slanted edges.
    const QColor behind(QRgb(testhost::XDisplay::kWindowBackground)), face("#ececec");
    for (const QPoint corner : {QPoint(4, 4), QPoint(60, 60), QPoint(360, 30), QPoint(4, 400), QPoint(30, 420)})
        EXPECT_EQ(card.pixelColor(corner), behind) << corner.x() << "," << corner.y();
    for (const QPoint inside : {QPoint(208, 6), QPoint(208, 475), QPoint(6, 240), QPoint(410, 240), QPoint(100, 130)})
        EXPECT_EQ(card.pixelColor(inside), face) << inside.x() << "," << inside.y();

    host->display().click(about, 417 / 2, 405 + 7);
    const fs::path opened = root.path() / "opened.txt";
    ASSERT_TRUE(palettetest::waitUntil([&] { return fs::exists(opened); }));
    QString address = QString::fromStdString(testsupport::readBytes(opened)).trimmed();
    address.replace(QStringLiteral("%20"), QStringLiteral(" "));
    EXPECT_EQ(address.toStdString(), "file://" + page.string());
    const std::string shipped = testsupport::readBytes(page);
    for (const char* named : {"Qt 6", "gRPC", "Apache License 2.0", "Boost Software License 1.0", "SQLite"})
        EXPECT_NE(shipped.find(named), std::string::npos) << named;
    const std::string environment = testsupport::readBytes(root.path() / "opener-env.txt");
    EXPECT_EQ(environment.find("VZ_PALETTE_HOST_SECRET"), std::string::npos);
    EXPECT_EQ(environment.find("VZ_PALETTE_LOGIC_SECRET"), std::string::npos);
    EXPECT_NE(environment.find("PATH="), std::string::npos);
    // The palette still answers, and its calls still reach the host.
    EXPECT_TRUE(host->palette().call("getKestrelMode", "").ok);
    const std::size_t pings = host->server().requests("Ping").size();
    EXPECT_TRUE(host->server().waitFor("Ping", pings + 1, kLong));
}

} // namespace
