// The screen-change watcher on a window that moves between the two screens
// of the test platform: what it tells at once, and the single colour-profile
// check at the end of a move, by the title bar's release or, where the
// window never sees that release, after a quiet period.
#include <screenUtils/ScreenChangedWatcher.h>
#include <testsupport/QtMessageCapture.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qmlitems_test {
namespace {

using ui::screenUtils::ScreenChangedWatcher;

class ScreenWatcher : public testing::Test {
protected:
    ScreenWatcher()
    {
        window.setObjectName(QStringLiteral("ApplicationWindow"));
        window.setScreen(screen("Left"));
        window.resize(200, 100);
        window.show();
        QObject::connect(&watcher, &ScreenChangedWatcher::screenChanged,
                         [this](QScreen* s) { journal.push_back(s ? s->name().toStdString() : "none"); });
        QObject::connect(&watcher, &ScreenChangedWatcher::colorProfileShouldBeChecked,
                         [this] { journal.push_back("check"); });
    }

    static QScreen* screen(const char* name)
    {
        for (QScreen* s : QGuiApplication::screens()) {
            if (s->name() == QLatin1String(name))
                return s;
        }
        return nullptr;
    }
    // The release that ends a drag of the window by its title bar.
    void releaseTitleBar()
    {
        QMouseEvent release(QEvent::NonClientAreaMouseButtonRelease, QPointF(10, -10), QPointF(10, -10),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &release);
    }
    void moveTo(const char* name) { window.setScreen(screen(name)); }
    // Lets the quiet period pass.
    static void quietPeriod() { QTest::qWait(ScreenChangedWatcher::kQuietPeriodMs + 300); }

    QWindow window;
    ScreenChangedWatcher watcher;
    std::vector<std::string> journal;
};

TEST_F(ScreenWatcher, StartsWithTheCurrentScreenAndACheck)
{
    ASSERT_TRUE(screen("Left") && screen("Right")) << "the test platform has two screens";
    EXPECT_EQ(watcher.windowId(), 0u);
    EXPECT_EQ(watcher.window(), nullptr);
    {
        testsupport::QtMessageCapture messages;
        EXPECT_FALSE(watcher.startMonitoring(QStringLiteral("applicationWindow")));
        EXPECT_TRUE(messages.contains(QtWarningMsg, R"(Window  "applicationWindow"  not found)"));
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(watcher.startMonitoring(QStringLiteral("ApplicationWindow")));
    EXPECT_EQ(journal, (std::vector<std::string>{"Left", "check"}));
    EXPECT_EQ(watcher.window(), &window);
    EXPECT_EQ(watcher.windowId(), window.winId());
}

TEST_F(ScreenWatcher, AMoveAcrossScreensIsCheckedOnceAtTheRelease)
{
    ASSERT_TRUE(watcher.startMonitoring(QStringLiteral("ApplicationWindow")));
    journal.clear();
    releaseTitleBar(); // no move before it
    moveTo("Right");
    moveTo("Left");
    EXPECT_EQ(journal, (std::vector<std::string>{"Right", "Left"}));
    releaseTitleBar();
    releaseTitleBar();
    EXPECT_EQ(journal, (std::vector<std::string>{"Right", "Left", "check"}));
    quietPeriod();
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(ScreenWatcher, WithoutAReleaseTheCheckComesAfterAQuietPeriod)
{
    ASSERT_TRUE(watcher.startMonitoring(QStringLiteral("ApplicationWindow")));
    journal.clear();
    QElapsedTimer clock;
    clock.start();
    moveTo("Right");
    QTest::qWait(ScreenChangedWatcher::kQuietPeriodMs / 2);
    moveTo("Left");
    EXPECT_EQ(journal, (std::vector<std::string>{"Right", "Left"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return journal.size() == 3u; }));
    EXPECT_EQ(journal.back(), "check");
    EXPECT_GE(clock.elapsed(), ScreenChangedWatcher::kQuietPeriodMs * 3 / 2 - 50);
    releaseTitleBar(); // the wait is over: nothing more
    quietPeriod();
    EXPECT_EQ(journal.size(), 3u);
}

} // namespace
} // namespace qmlitems_test
