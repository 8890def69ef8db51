// The palette window of the real palette process on an X server of the
// test's own, drawn by the GL scene graph (Mesa), beside the test host's
// main window: what the screen shows, and a click on a section sent as an
// X event reaching the host as a launch.
#include "PaletteFixture.h"
#include "PaletteProcessFixture.h"

#include <testsupport/ScreenGrab.h>

#include <QColor>
#include <QImage>

#include <utility>

namespace {

using palettetest::kLong;

class PaletteWindowProcess : public palettetest::PaletteProcess {
protected:
    void SetUp() override
    {
        PaletteProcess::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        palettetest::InstallTree(root).installShippedDescriptors();
        // The GL scene graph on Mesa's software rasterizer, as shadows need it.
        const char* asan = std::getenv("ASAN_OPTIONS");
        launch(std::nullopt, {{"QT_XCB_GL_INTEGRATION", "xcb_glx"},
                              {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"},
                              {"QT_QUICK_BACKEND", ""},
                              {"QSG_RHI_BACKEND", "opengl"},
                              {"LIBGL_ALWAYS_SOFTWARE", "1"},
                              {"QSG_INFO", "1"},
                              // Loaded from the start to the end: unloaded at exit, it would
                              // leave allocations behind that no module can be named for.
                              {"LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}});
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

TEST_F(PaletteWindowProcess, ShowsItsFoldedSectionsBesideTheHostAndLaunchesTheClickedOne)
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
    const QColor bottomBar("#323232"), window("#282828");
    for (int x : {40, 113, 180})
        EXPECT_EQ(image.pixelColor(x, place.height - 14), bottomBar) << x;
    EXPECT_EQ(image.pixelColor(113, place.height - 28 - 1), window);
    for (int section = 1; section < sections; ++section)
        EXPECT_EQ(image.pixelColor(113, 24 + section * 43 - 1), window) << section;
    EXPECT_EQ(image.pixelColor(113, 2), QColor("#232323"));

    // A click on the second section's tile: the host is asked for its first
    // entry while the palette stands aside, and the palette comes back.
    host->server().setBehaviour("CallFilter", testhost::PaletteHostServer::Behaviour::Hold);
    host->display().click(palette(), 113, 24 + 43 + 21);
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
    host->display().click(palette(), 222, 24 + 5 * 43 + 21);
    QImage opened;
    EXPECT_TRUE(palettetest::waitUntil([&] {
        opened = shot();
        return near(opened.pixelColor(113, listEnd - 1), fadeEnd);
    })) << opened.pixelColor(113, listEnd - 1).name().toStdString();
    EXPECT_FALSE(near(opened.pixelColor(113, listEnd - 16), fadeEnd));

    // At rest, the open section is its tile, 10 px, four rows of 18 px
    // buttons 4 px apart and 10 px; the next tile follows 1 px below it.
    const int quellTop = 24 + 5 * 43, gridTop = quellTop + 42 + 10, rows = 4;
    const int nextTop = gridTop + rows * 18 + (rows - 1) * 4 + 10 + 1;
    QImage previous;
    EXPECT_TRUE(palettetest::waitUntil([&] {
        previous = std::exchange(opened, shot());
        return opened == previous && opened.pixelColor(113, nextTop - 1) == window &&
               opened.pixelColor(113, nextTop) == QColor("#323232");
    }));
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
        opened.save(QString::fromLocal8Bit(keep).replace(QStringLiteral(".png"), QStringLiteral("-opened.png")));
    // Two columns of 90 px buttons, 12 px in and 8 px apart, whole on every
    // side: their border, and the window around it. The first cell, the
    // application's own entry, stays empty.
    const QColor border("#474747");
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const int left = 12 + column * (90 + 8), top = gridTop + row * (18 + 4);
            const QColor edge = row == 0 && column == 0 ? window : border;
            EXPECT_EQ(opened.pixelColor(left, top + 9), edge);
            EXPECT_EQ(opened.pixelColor(left + 89, top + 9), edge);
            EXPECT_EQ(opened.pixelColor(left + 45, top), edge);
            EXPECT_EQ(opened.pixelColor(left + 45, top + 17), edge);
            EXPECT_EQ(opened.pixelColor(left - 1, top + 9), window);
            EXPECT_EQ(opened.pixelColor(left + 90, top + 9), window);
            EXPECT_EQ(opened.pixelColor(left + 45, top - 1), window);
            EXPECT_EQ(opened.pixelColor(left + 45, top + 18), window);
        }
    }
}

} // namespace
