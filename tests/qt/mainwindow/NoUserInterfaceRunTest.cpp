// The HDR executable without user interface: on an X server of the test's
// own, while it waits for its host, the screen shows the 214 x 55 progress
// box with its text, and nothing else; without a host it ends at once.
#include "ProcessTools.h"

#include <testsupport/NoXServer.h>
#include <testsupport/RunProgram.h>
#include <testsupport/ScreenGrab.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using namespace startuptest;

namespace mainwindow_run_test {
namespace {

// The box's frame and text.
const QColor kFrame(0x41, 0x41, 0x41);
const QColor kText(0x97, 0x97, 0x97);

// The smallest rectangle holding every pixel of that colour.
QRect rectOf(const QImage& shot, const QColor& colour)
{
    QRect rect;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixelColor(x, y) == colour)
                rect |= QRect(x, y, 1, 1);
        }
    }
    return rect;
}

TEST(NoUserInterfaceRun, ShowsTheProgressBoxWhileItWaitsForItsHost)
{
    if (!testsupport::XServer::installed())
        VZ_NO_X_SERVER("no Xvfb to run an X server");
    // A black screen, so that only the box is not black.
    testsupport::XServer server({"-screen", "0", "1024x700x24", "-br"});
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    testsupport::TestRoot root;
    root.setEnv("DISPLAY", server.display());
    // Drawn by the software renderer: Mesa's GLX driver, unloaded at exit,
    // leaves allocations that the leak check reports as leaks.
    root.setEnv("QT_XCB_GL_INTEGRATION", "none");
    // Refused connections: the run waits for the host, then gives up.
    const SilentPort silent;
    ASSERT_NE(silent.port(), 0);
    ChildProcess app(QStringLiteral(HDRLUMO),
                     {QStringLiteral("-platform"), QStringLiteral("xcb"),
                      QStringLiteral("--host=%1").arg(silent.port()), QStringLiteral("--showUI=0")},
                     {}, root.path() / "hdrlumo.err");
    QImage shot;
    QRect frame;
    waitUntil(
        [&] {
            shot = testsupport::grabScreen(server.display());
            frame = rectOf(shot, kFrame);
            return frame.size() == QSize(214, 55) && !rectOf(shot, kText).isEmpty();
        },
        60s);
    ASSERT_FALSE(shot.isNull());
    // Kept in the test's working folder, to look at.
    shot.save(QStringLiteral("no-user-interface.png"));
    EXPECT_EQ(frame.size(), QSize(214, 55)) << testsupport::readBytes(root.path() / "hdrlumo.err");
    // The text and the bar lie inside the frame; the rest of the screen is black.
    const QRect text = rectOf(shot, kText);
    EXPECT_TRUE(frame.contains(text)) << text.x() << "," << text.y() << " " << text.width() << "x" << text.height();
    for (const QPoint outside : {QPoint(frame.left() - 2, frame.center().y()), QPoint(frame.center().x(), frame.bottom() + 2),
                                 QPoint(shot.width() - 1, shot.height() - 1)}) {
        if (shot.rect().contains(outside)) {
            EXPECT_EQ(shot.pixelColor(outside), QColor(Qt::black)) << outside.x() << "," << outside.y();
        }
    }
    ASSERT_TRUE(app.waitForEnd()) << "the run did not give up";
    EXPECT_EQ(app.process().exitCode(), 255);
}

// Nothing but a host ends a run without a window: one started without a host
// would wait behind its progress box for ever.
TEST(NoUserInterfaceRun, WithoutAHostItEndsAtOnceAndSaysWhy)
{
    testsupport::TestRoot root;
    const fs::path photo = root.path() / "photo.jpg";
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(120, 90, 60));
    ASSERT_TRUE(picture.save(QString::fromStdString(photo.string())));
    ChildProcess app(QStringLiteral(HDRLUMO),
                     {QStringLiteral("--showUI=0"), QString::fromStdString(photo.string())}, {},
                     root.path() / "hdrlumo.err");
    ASSERT_TRUE(app.waitForEnd()) << "the run without a host did not end";
    EXPECT_EQ(app.process().exitCode(), 255);
    const auto log = findLogFile(root.path(), "HDR Lumo.");
    ASSERT_TRUE(log.has_value());
    const std::string text = testsupport::readBytes(*log);
    const auto said = text.find("--host or --host-lightroom");
    ASSERT_NE(said, std::string::npos) << text;
    // Said as a fault (a critical message is logged at the error level), not in passing.
    const std::size_t start = text.rfind('\n', said) + 1;
    const std::string line = text.substr(start, text.find('\n', said) - start);
    EXPECT_NE(line.find("[qt] [error]"), std::string::npos) << line;
}

} // namespace
} // namespace mainwindow_run_test
