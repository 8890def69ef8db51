// The applications' launcher starts the real program over a tool window of
// this process (a Qt window on the tests' X server, which carries our
// _NET_WM_PID as every xcb window of Qt does).
#include "ViewProcess.h"
#include "XDisplay.h"

#include <IAV.h>
#include <iav/Backend.h>

#include <QFile>
#include <QPointer>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <testsupport/NoXServer.h>

namespace inappview_test {

namespace {

class Launcher : public testing::Test {
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            VZ_NO_X_SERVER("no X server");
        for (const auto& [name, value] : programEnvironment())
            root().setEnv(name.toStdString(), value.toStdString());
        clearLogs();
    }
    void TearDown() override
    {
        for (const auto& [name, value] : programEnvironment())
            root().setEnv(name.toStdString(), std::nullopt);
    }

    static int runs() { return int(ViewProcess::log().count(QStringLiteral("CrashReporter found at path"))); }
    static QQuickWindow* toolWindow()
    {
        auto* window = new QQuickWindow;
        window->setFlags(Qt::Tool | Qt::FramelessWindowHint);
        window->resize(904, 638);
        window->show();
        return window;
    }
    // The program's view inside the tool window, once it is there.
    std::uint32_t viewIn(QWindow* window)
    {
        std::vector<std::uint32_t> children;
        waitFor([&] { return !(children = display.children(std::uint32_t(window->winId()))).empty(); });
        return children.empty() ? 0 : children.front();
    }

    QSettings store{QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orv"),
                    QStringLiteral("Vel Zuradezudi 7")};
    XDisplay display{qEnvironmentVariable("DISPLAY").toStdString()};
};

TEST_F(Launcher, StartsTheProgramOnceAndItsWindowGoesWithIt)
{
    IAV launcher(store, QStringLiteral(INAPPVIEW_EXECUTABLE));
    QSignalSpy visibility(&launcher, &IAV::visibleChanged);
    QPointer<QQuickWindow> window = toolWindow();
    QPointer<QQuickWindow> second = toolWindow();
    launcher.launch(window);
    launcher.launch(second); // starting: ignored
    ASSERT_TRUE(waitFor([&] { return launcher.visible(); }));
    launcher.launch(second); // running: ignored
    ASSERT_TRUE(waitFor([] { return ViewProcess::logged(QStringLiteral("page shown: ") + kOfflinePage); }));
    EXPECT_NE(viewIn(window), 0u);
    EXPECT_TRUE(display.children(std::uint32_t(second->winId())).empty());
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(visibility.count(), 1);

    launcher.close();
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));
    EXPECT_FALSE(launcher.visible());
    EXPECT_EQ(visibility.count(), 2);
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(runs(), 1);

    // Later the program starts again for a new window.
    launcher.launch(second);
    EXPECT_TRUE(waitFor([&] { return launcher.visible(); }));
    launcher.close();
    EXPECT_TRUE(waitFor([&] { return second.isNull(); }));
    launcher.close(); // nothing runs: nothing happens
    EXPECT_EQ(visibility.count(), 4);
}

TEST_F(Launcher, AProgramClosedByTheUserTakesItsWindowAndTheNextWindowIsLeftAlone)
{
    IAV launcher(store, QStringLiteral(INAPPVIEW_EXECUTABLE));
    QPointer<QQuickWindow> first = toolWindow();
    QPointer<QQuickWindow> next = toolWindow();
    int changes = 0;
    // Queued: runs after the program's end was handled, before the first window is deleted.
    QObject::connect(
        &launcher, &IAV::visibleChanged, &launcher,
        [&] {
            if (++changes == 2)
                launcher.launch(next);
        },
        Qt::QueuedConnection);
    launcher.launch(first);
    ASSERT_TRUE(waitFor([] { return ViewProcess::logged(QStringLiteral("page shown: ") + kOfflinePage); }));
    clearLogs();
    display.key(viewIn(first), kEscape);
    ASSERT_TRUE(waitFor([&] { return first.isNull(); }));
    ASSERT_TRUE(waitFor([&] { return changes == 3; }));
    // The first window's going did not close the next window's program: it shows its page.
    ASSERT_TRUE(waitFor([] { return ViewProcess::logged(QStringLiteral("page shown: ") + kOfflinePage); }));
    EXPECT_TRUE(launcher.visible());
    EXPECT_FALSE(next.isNull());
    delete next; // the window goes first: its program is closed
    EXPECT_TRUE(waitFor([&] { return !launcher.visible() && changes == 4; }));
}

TEST_F(Launcher, TheApplicationOpensItAfterStartingAndItEndsWithTheApplication)
{
    namespace fs = std::filesystem;
    // The application looks for the program in its own folder: a folder of
    // links where it lies beside the application (the build keeps them apart).
    const fs::path folder = root().path() / "application";
    const fs::path built = HDRLUMO;
    fs::create_directories(folder);
    std::error_code linked;
    fs::create_hard_link(built, folder / "hdrlumo", linked);
    if (linked)
        fs::copy_file(built, folder / "hdrlumo");
    fs::copy_file(built.parent_path() / "data.db", folder / "data.db");
    fs::create_symlink(INAPPVIEW_EXECUTABLE, folder / "inappview");
    // The person's choice: every day (the tests' machine-wide one is never).
    store.setValue(QStringLiteral("inappview/displayMode"), 1);
    store.sync();

    QProcess application;
    application.setProcessChannelMode(QProcess::ForwardedChannels);
    application.start(QString::fromStdString((folder / "hdrlumo").string()), {QStringLiteral("-platform"), QStringLiteral("xcb")});
    ASSERT_TRUE(waitFor([] { return ViewProcess::logged(QStringLiteral("page shown: ") + kOfflinePage); }));
    int program = 0;
    for (const int child : childProcesses(application.processId())) {
        if (windowOnCommandLine(child) != 0)
            program = child;
    }
    ASSERT_NE(program, 0);
    // A tool window of the in-app size holds the program's view.
    const std::uint32_t tool = windowOnCommandLine(program);
    EXPECT_EQ(display.geometry(tool).size(), QSize(904, 638));
    EXPECT_EQ(display.children(tool).size(), 1u);

    ::kill(pid_t(application.processId()), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return application.state() == QProcess::NotRunning; }));
    EXPECT_TRUE(waitFor([&] { return !processExists(program); }));
}

} // namespace

} // namespace inappview_test
