// The palette window of the real palette process on an X server of the
// test's own, drawn by the GL scene graph (Mesa), beside the test host's
// main window: what the screen shows, and a click on a section sent as an
// X event reaching the host as a launch.
#include "PaletteFixture.h"
#include "PaletteProcessFixture.h"

#include <testsupport/ScreenGrab.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using palettetest::kLong;

constexpr int kZozuraLumo = 3; // the application id in its descriptor file
constexpr int kTile = 43;      // a folded section and the 1 px gap below it
const QColor kWindow("#282828"), kHeader("#323232"), kBorder("#474747");

// The tile's top row, where only a section that opens has its chevron strip
// beside the header (plain or hovered).
bool hasChevron(const QImage& image, int top)
{
    return image.pixelColor(218, top + 2) == kWindow && image.pixelColor(200, top + 2) != kWindow;
}

// An open section's buttons: rows of two 90 px cells, 12 px in, 8 px and
// 4 px apart, each either a whole button (its border, and the window around
// it) or empty.
void expectButtons(const QImage& image, int gridTop, const std::vector<bool>& cells)
{
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        SCOPED_TRACE(testing::Message() << "grid at " << gridTop << ", cell " << cell);
        const int left = 12 + int(cell % 2) * (90 + 8), top = gridTop + int(cell / 2) * (18 + 4);
        const QColor edge = cells[cell] ? kBorder : kWindow;
        EXPECT_EQ(image.pixelColor(left, top + 9), edge);
        EXPECT_EQ(image.pixelColor(left + 89, top + 9), edge);
        EXPECT_EQ(image.pixelColor(left + 45, top), edge);
        EXPECT_EQ(image.pixelColor(left + 45, top + 17), edge);
        EXPECT_EQ(image.pixelColor(left - 1, top + 9), kWindow);
        EXPECT_EQ(image.pixelColor(left + 90, top + 9), kWindow);
        EXPECT_EQ(image.pixelColor(left + 45, top - 1), kWindow);
        EXPECT_EQ(image.pixelColor(left + 45, top + 18), kWindow);
    }
}

class PaletteWindowProcess : public palettetest::PaletteProcess {
protected:
    void SetUp() override
    {
        PaletteProcess::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        palettetest::InstallTree(root).installShippedDescriptors();
        // Two favourite presets of Zozura Lumo, the third section, in the user's database.
        const std::filesystem::path database = palettetest::installUserDatabase();
        palettetest::addPreset(database, kZozuraLumo, "Warm Light", true);
        palettetest::addPreset(database, kZozuraLumo, "Night Sky", true);
        // The GL scene graph on Mesa's software rasterizer, as shadows need it;
        // the palette ends with its leak check clean (TearDown) although the
        // driver would be unloaded before it.
        launch(std::nullopt, {{"QT_XCB_GL_INTEGRATION", "xcb_glx"},
                              {"QT_QUICK_BACKEND", ""},
                              {"QSG_RHI_BACKEND", "opengl"},
                              {"LIBGL_ALWAYS_SOFTWARE", "1"},
                              {"QSG_INFO", "1"}});
        ASSERT_TRUE(host->waitUntilReady(kLong));
    }

    void TearDown() override
    {
        if (host && host->process() && host->process()->running())
            EXPECT_EQ(host->close(kLong), 0);
    }

    std::uint32_t palette() { return host->display().findWindow("Kestrel Tool"); }
    bool paletteShows(bool shown)
    {
        return palettetest::waitUntil([&] { return host->display().isViewable(palette()) == shown; });
    }

    // The palette's part of the screen, once its bottom bar is drawn.
    QImage shot()
    {
        const testhost::XDisplay::Rect place = host->display().geometry(palette());
        QImage image;
        palettetest::waitUntil([&] {
            image = testsupport::grabScreen(xserver.display())
                        .copy(place.x, place.y, place.width, place.height);
            return !image.isNull() && image.pixelColor(place.width / 2, place.height - 4) == QColor("#323232");
        });
        return image;
    }
};

TEST_F(PaletteWindowProcess, ShowsItsSectionsFavouritesAndLastEditBesideTheHostAndLaunchesTheClickedOne)
{
    ASSERT_TRUE(host->palette().call("setVisible", "true").ok);
    ASSERT_TRUE(paletteShows(true));
    EXPECT_TRUE(host->display().isViewable(host->window()));
    EXPECT_GE(count("Using QRhi with backend OpenGL"), 1u);

    // One folded section per installed description, and the meta-presets.
    const int sections = 10;
    const testhost::XDisplay::Rect place = host->display().geometry(palette());
    EXPECT_EQ(place.width, 227);
    EXPECT_EQ(place.height, 28 + 24 + 42 * sections + (sections + 1));
    // Beside the screen's left edge, centred on its height.
    EXPECT_EQ(place.x, 50);
    EXPECT_EQ(place.y, 800 / 2 - place.height / 2 + 50);

    const QImage image = shot();
    ASSERT_FALSE(image.isNull());
    image.save(QString::fromStdString((root.path() / "palette.png").string()));
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
        image.save(QString::fromLocal8Bit(keep));
    ASSERT_EQ(image.size(), QSize(place.width, place.height));
    // The bottom bar between its two buttons, the window under the 1 px gaps
    // around the sections, the title bar above them.
    const QColor bottomBar("#323232");
    for (int x : {40, 113, 180})
        EXPECT_EQ(image.pixelColor(x, place.height - 14), bottomBar) << x;
    EXPECT_EQ(image.pixelColor(113, place.height - 28 - 1), kWindow);
    for (int section = 1; section < sections; ++section)
        EXPECT_EQ(image.pixelColor(113, 24 + section * kTile - 1), kWindow) << section;
    EXPECT_EQ(image.pixelColor(113, 2), QColor("#232323"));
    // Only the sections with entries to show open: Zozura Lumo for its
    // favourites, Quell for its filters, the meta-presets; HDR Lumo has no
    // last edit yet.
    for (int section = 0; section < sections; ++section)
        EXPECT_EQ(hasChevron(image, 24 + section * kTile), section == 2 || section == 5 || section == 9) << section;

    // A click on the second section's tile: the host is asked for its first
    // entry while the palette stands aside, and the palette comes back.
    host->server().setBehaviour("CallFilter", testhost::PaletteHostServer::Behaviour::Hold);
    host->display().click(palette(), 113, 24 + kTile + 21);
    ASSERT_TRUE(host->server().waitFor("CallFilter", 1, kLong));
    EXPECT_TRUE(paletteShows(false));
    const orv::vel3::rpc::CallFilterRequest sent =
        static_cast<const orv::vel3::rpc::CallFilterRequest&>(*host->server().requests("CallFilter").back().message);
    EXPECT_EQ(sent.filter_info().section(), 1u);
    EXPECT_EQ(sent.filter_info().parameter_descriptor(), "");
    EXPECT_EQ(sent.filter_info().filter_caption(), "HDR Lumo");
    EXPECT_TRUE(sent.launch_options().start_process()); // the entry itself, not a brush variant
    host->server().release("CallFilter");
    EXPECT_TRUE(paletteShows(true));
    EXPECT_EQ(host->server().requests("CallFilter").size(), 1u);

    // After the run the host hands its settings over: the section now has a
    // last edit and opens.
    ASSERT_TRUE(host->palette().call("SaveLastEdit", std::to_string(sent.filter_info().filter_event_id())).ok);
    EXPECT_TRUE(palettetest::waitUntil([&] { return hasChevron(shot(), 24 + kTile); }));

    // Opening the sixth section ("Quell") with its chevron makes the list
    // longer than the window: the fade over the list's end darkens its last
    // rows towards "#1b1b1b", which only the GL scene graph draws.
    const int listEnd = place.height - 28 - 1;
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
               std::abs(a.blue() - b.blue()) <= 3;
    };
    const QColor fadeEnd("#1b1b1b");
    EXPECT_FALSE(near(image.pixelColor(113, listEnd - 1), fadeEnd));
    host->display().click(palette(), 222, 24 + 5 * kTile + 21);
    QImage opened;
    EXPECT_TRUE(palettetest::waitUntil([&] {
        opened = shot();
        return near(opened.pixelColor(113, listEnd - 1), fadeEnd);
    })) << opened.pixelColor(113, listEnd - 1).name().toStdString();
    EXPECT_FALSE(near(opened.pixelColor(113, listEnd - 16), fadeEnd));

    // A section at rest: two grabs alike, with the tile after it in place.
    const auto atRest = [&](int nextTop) {
        return palettetest::waitUntil([&] {
            const QImage previous = std::exchange(opened, shot());
            return opened == previous && opened.pixelColor(113, nextTop - 1) == kWindow &&
                   opened.pixelColor(113, nextTop) == kHeader;
        });
    };
    // Quell: its tile, 10 px, four rows of buttons and 10 px; the first cell,
    // the application's own entry, stays empty.
    const int quellGrid = 24 + 5 * kTile + 42 + 10;
    EXPECT_TRUE(atRest(quellGrid + 4 * 18 + 3 * 4 + 10 + 1));
    expectButtons(opened, quellGrid, {false, true, true, true, true, true, true, true});

    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
        opened.save(QString::fromLocal8Bit(keep).replace(QStringLiteral(".png"), QStringLiteral("-opened.png")));
}

} // namespace
