// The application object of the start-up, so that the controller's exit
// path reaches it; the configuration is the local adjustments application's.
#include "AppControllerFixture.h"
#include "ControllerServices.h"

#include <common/CommandLineParser.h>
#include <common/VelApplication.h>
#include <testsupport/RunProgram.h>

#include <QCoreApplication>
#include <QUuid>
#include <cstdlib>

namespace appcontroller_test {

namespace {

// Built before main, so that no store of the tests lies in the real home.
testsupport::TestRoot g_root;

} // namespace

testsupport::TestRoot& testRoot()
{
    return g_root;
}

// Runs the sample generator and rebuilds the name of its output: the default size gives
// sample-480x320-8bit.tif.
std::filesystem::path generatedPhoto(const std::filesystem::path& folder, const std::string& size)
{
    std::filesystem::create_directories(folder);
    const auto run = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", folder.string(), "--size", size, "--format", "tiff", "--depth", "8"}, folder);
    // Not an ASSERT, which cannot be used in a function that returns a value; the path is returned
    // even after a failed run.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return folder / ("sample-" + size + "-8bit.tif");
}

ControllerFixture::ControllerFixture()
{
    rebuildFor(ui::common::ApplicationConfiguration::Tamber);
}

void ControllerFixture::rebuildFor(ui::common::ApplicationConfiguration::ApplicationType type)
{
    // Does nothing on the call from the constructor, when the members are still null. Later it
    // makes sure that the old controller is gone before its store is replaced.
    tearDownInOrder();
    corrections_test::configureApplication(corrections_test::applicationOf(type));
    // A new random id for each rebuild keeps settings and database apart from those of earlier
    // ones under the same root.
    const auto name = QUuid::createUuid().toString(QUuid::Id128);
    store = std::make_unique<QSettings>(QString::fromStdString((g_root.path() / "settings-").string()) + name + ".ini",
                                        QSettings::IniFormat);
    const QString folder = QString::fromStdString((g_root.path() / "db-").string()) + name;
    database = std::make_unique<common::db::Controller>(folder, folder);
    // Built last, as it is handed the store and the database by reference.
    controller = std::make_unique<ProbeController>(*store, *database);
}

ControllerFixture::~ControllerFixture()
{
    tearDownInOrder();
    corrections_test::configureApplication(
        corrections_test::applicationOf(ui::common::ApplicationConfiguration::Tamber));
}

void ControllerFixture::start()
{
    engine = std::make_unique<QQmlApplicationEngine>();
    ui::CommandLineParser commandLine(QCoreApplication::arguments());
    controller->init(commandLine, *engine);
}

void ControllerFixture::tearDownInOrder()
{
    // Tasks are stopped before any member is released.
    if (controller)
        controller->stopTasks();
    database.reset();
    engine.reset();
    controller.reset();
}

} // namespace appcontroller_test

// The offscreen platform is only a default, as the 0 keeps a value already set. It has to be in
// the environment before the application object is built, when Qt chooses its platform.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Takes googletest's own flags out of the arguments, so the application does not see them.
    testing::InitGoogleTest(&argc, argv);
    common::VelApplication application(argc, argv);
    corrections_test::configureApplication(
        corrections_test::applicationOf(ui::common::ApplicationConfiguration::Tamber));
    return RUN_ALL_TESTS();
}
