// The palette's start in the calling process: a root view without one of
// its windows, and a start that comes a second time. Each run happens in a
// child process of its own, as the palette's start owns the whole process.
#include <kestrel2/KestrelApplication.h>

#include <testsupport/ChildProcess.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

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

// Once the palette runs: show brings its window up, and a pointer move at a
// point of the host's screen counted from its bottom reaches the window as
// the move at that point counted from the top.
TEST_F(PaletteStart, ShowAndAPointerMoveFromTheHostReachTheWindow)
{
    EXPECT_EQ(testsupport::runInChild([] {
                  KestrelApplication palette;
                  struct Moves : QObject {
                      std::vector<std::pair<QPointF, QPointF>> seen; // local, global
                      bool eventFilter(QObject*, QEvent* event) override
                      {
                          if (event->type() == QEvent::MouseMove) {
                              const auto* move = static_cast<QMouseEvent*>(event);
                              if (move->buttons() == Qt::NoButton && move->modifiers() == Qt::NoModifier)
                                  seen.emplace_back(move->position(), move->globalPosition());
                          }
                          return false;
                      }
                  } moves;
                  bool shown = false;
                  QPoint local, global;
                  std::thread driver([&] {
                      while (!QCoreApplication::instance())
                          std::this_thread::sleep_for(std::chrono::milliseconds(5));
                      QMetaObject::invokeMethod(
                          QCoreApplication::instance(),
                          [&] {
                              QWindow* window = nullptr;
                              for (QWindow* each : QGuiApplication::topLevelWindows())
                                  if (each->objectName() == QStringLiteral("kestrelWnd"))
                                      window = each;
                              ASSERT_TRUE(window);
                              EXPECT_FALSE(window->isVisible());
                              palette.show();
                              shown = window->isVisible();
                              window->installEventFilter(&moves);
                              const int height = window->screen()->geometry().height();
                              palette.processGlobalMouseEvent(QPoint(30, height - 40));
                              local = window->mapFromGlobal(QPoint(30, 40));
                              global = window->mapToGlobal(QPoint(30, 40));
                          },
                          Qt::QueuedConnection);
                  });
                  // Without a host the palette ends after its third missed ping.
                  EXPECT_EQ(palette.start(80), KestrelApplication::kEnded);
                  driver.join();
                  EXPECT_TRUE(shown);
                  ASSERT_FALSE(moves.seen.empty());
                  EXPECT_EQ(moves.seen.front().first, QPointF(local));
                  EXPECT_EQ(moves.seen.front().second, QPointF(global));
              }),
              0);
}

} // namespace
