// The palette's settings store and the controller's state, texts and windows
// as the views and the host side see them.
#include "PaletteFixture.h"

#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"
#include "wrappers/KestrelController.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <thread>

namespace {

using wrappers::KestrelController;

// Tests the palette's settings store, in its own file and under use by several threads, and the
// controller's signals, texts and window calls. The controller tests share a fixture that builds a
// new controller for each test, over an empty section list and an installed user database. Signals
// are counted with QSignalSpy; one state change is made from a second thread to show that its
// receiver runs once the GUI thread processes its events.
TEST(KestrelSettings, AFreshUserGetsTheDefaultsInThePalettesOwnFile)
{
    testsupport::TestRoot root;
    // Set before the store is opened, because the file is named after the application.
    QCoreApplication::setApplicationName("Vel Zuradezudi 7 Palette");
    const auto settings = KestrelSettings::open();
    // The store's folder is the one of the process's first settings (a run of
    // every test in one process keeps the first test's).
    EXPECT_TRUE(settings->fileName().endsWith("/.config/Vel Zuradezudi 7/Vel Zuradezudi 7 Palette.conf"))
        << settings->fileName().toStdString();
    // The file may hold what an earlier test in the same process stored, so it is emptied before
    // the defaults are checked.
    settings->clear();
    EXPECT_FALSE(settings->booleanValue("MiniMode", false));
    EXPECT_FALSE(settings->value("Some Section", false).toBool());
    EXPECT_FALSE(settings->value("never stored").isValid());
    EXPECT_EQ(settings->productName(), QStringLiteral("Vel Zuradezudi 7"));
    EXPECT_EQ(settings->organizationName(), QStringLiteral("Orv"));

    // Stored as text on purpose: booleanValue has to read the word true as a boolean.
    settings->setValue("MiniMode", QStringLiteral("true"));
    EXPECT_TRUE(settings->booleanValue("MiniMode", false));
}

TEST(KestrelSettings, ReadsAndWritesFromManyThreadsAtOnce)
{
    testsupport::TestRoot root;
    KestrelSettings settings(QString::fromStdString((root.path() / "s.ini").string()), QSettings::IniFormat);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes t while the threads run.
        // The settings are shared by reference and outlive the threads, which are joined below.
        threads.emplace_back([&settings, t] {
            for (int i = 0; i < 500; ++i) {
                settings.setValue(QStringLiteral("key%1").arg(t), i);
                // No other thread writes this key, so the value read back can never be above i.
                EXPECT_LE(settings.value(QStringLiteral("key%1").arg(t), 0).toInt(), i);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(settings.value("key3").toInt(), 499);
}

class Controller : public ::testing::Test {
protected:
    // Members are built in this order: the temporary root comes before the database is installed,
    // and the sections before the controller that is given them.
    testsupport::TestRoot root;
    std::filesystem::path database = palettetest::installUserDatabase();
    FilterSections sections;
    KestrelController controller{sections, std::make_shared<StatisticsSender>()};
};

TEST_F(Controller, StateChangesAreAnnouncedOnceEach)
{
    QSignalSpy changed(&controller, &KestrelController::stateChanged);
    EXPECT_EQ(controller.state(), KestrelController::KPStateSelectFilter);
    controller.setState(KestrelController::KPStateSelectFilter);
    // The controller starts in this very state, so setting it again is no change.
    EXPECT_EQ(changed.count(), 0);
    controller.setState(KestrelController::KPStateApplyFilter);
    controller.setState(KestrelController::KPStateApplyFilter);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(controller.IsInSelectiveApplyMode());
    controller.setState(KestrelController::KPStateNone);
    EXPECT_EQ(changed.count(), 2);

    // From another thread the change reaches the GUI thread's receivers queued.
    QObject receiver;
    int seen = 0;
    QObject::connect(&controller, &KestrelController::stateChanged, &receiver, [&] { ++seen; });
    // The join makes sure the change has been made before the count is checked. The receiver
    // belongs to the GUI thread, so its slot waits in that thread's event queue, and the plain int
    // needs no lock.
    std::thread([&] { controller.setState(KestrelController::KPStateFilterSelected); }).join();
    EXPECT_EQ(seen, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, 1);
}

TEST_F(Controller, KeepMaximizedIsAnnouncedOnlyOnAChange)
{
    QSignalSpy changed(&controller, &KestrelController::keepMaximizedChanged);
    controller.setKeepMaximized(true);
    // Keeping maximized is the initial value, so nothing is announced yet.
    EXPECT_EQ(changed.count(), 0);
    controller.setKeepMaximized(false);
    controller.setKeepMaximized(false);
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the new value as its first argument.
    EXPECT_FALSE(changed.at(0).at(0).toBool());
}

TEST_F(Controller, AboutTextsWithoutATranslation)
{
    EXPECT_EQ(controller.getVersion(), QStringLiteral("Version : 7.0.4 x64 (1)"));
    EXPECT_TRUE(controller.getGuideUrl().endsWith(QStringLiteral("/en/redirect/vel7/userguide/kestrel-tool")));
    EXPECT_TRUE(controller.getCopyright().contains(QStringLiteral("Orv")));
}

TEST_F(Controller, WindowOperationsSkipAbsentWindows)
{
    // No window was made in this fixture, so each of these calls must return without doing
    // anything, and the open flag stays false even after Show.
    controller.Show();
    controller.Hide();
    controller.forceShowSplashScreen();
    controller.ShowProgressBar("title");
    controller.UpdateProgressBar(0.5f);
    controller.HideProgressBar();
    controller.returnFocusToRootWindow();
    EXPECT_FALSE(controller.getWindowOpenFlag());
}

} // namespace
