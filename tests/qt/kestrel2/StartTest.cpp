// The palette's start in the calling process: a root view without one of
// its windows, and a start that comes a second time. Each run happens in a
// child process of its own, as the palette's start owns the whole process.
#include <kestrel2/KestrelApplication.h>

#include <testsupport/ChildProcess.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QUrl>

#include <gtest/gtest.h>

namespace {

class PaletteStart : public ::testing::Test {
protected:
    PaletteStart()
    {
        root.setEnv("QT_QPA_PLATFORM", "offscreen");
        root.setEnv("DISPLAY", std::nullopt);
    }
    testsupport::TestRoot root;
};

TEST_F(PaletteStart, ARootViewWithoutTheProgressWindowEndsTheStartWithAFailure)
{
    const auto view = root.path() / "kestrelWnd.qml";
    testsupport::writeBytes(view, "import QtQuick\nimport QtQuick.Window\n"
                                  "Window { Window { objectName: \"kestrelSplashScreen\" } }\n");
    EXPECT_EQ(testsupport::runInChild([&] {
                  testsupport::QtMessageCapture messages;
                  KestrelApplication palette;
                  palette.setRootView(QUrl::fromLocalFile(QString::fromStdString(view.string())));
                  EXPECT_EQ(palette.start(80), KestrelApplication::kRootViewIncomplete);
                  EXPECT_TRUE(messages.contains(QtCriticalMsg, "Can't find progressBarWindow"));
                  EXPECT_FALSE(messages.contains(QtInfoMsg, "GRPC server started"));
              }),
              0);
}

TEST_F(PaletteStart, WithoutAHostThePaletteEndsAfterThreeMissedPingsAndAStartAgainReturnsAtOnce)
{
    EXPECT_EQ(testsupport::runInChild([] {
                  testsupport::QtMessageCapture messages;
                  KestrelApplication palette;
                  // Below 1024 no address is formed: every call to the host fails.
                  EXPECT_EQ(palette.start(80), KestrelApplication::kEnded);
                  EXPECT_TRUE(messages.contains(QtInfoMsg, "starting photoshop RPC client: "));
                  EXPECT_FALSE(messages.contains(QtInfoMsg, "[::1]"));
                  int misses = 0;
                  for (const auto& [type, text] : messages.messages())
                      misses += text == "Parent not responding, am i an orphan?";
                  EXPECT_EQ(misses, 3);
                  EXPECT_TRUE(messages.contains(QtInfoMsg, "gui event loop ended"));

                  const std::size_t before = messages.messages().size();
                  EXPECT_EQ(palette.start(80), KestrelApplication::kEnded);
                  EXPECT_EQ(messages.messages().size(), before);
              }),
              0);
}

} // namespace
