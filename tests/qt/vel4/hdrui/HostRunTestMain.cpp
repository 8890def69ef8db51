// The application object of the start-up, so that the controller's exit path
// reaches it; the configuration is the HDR application's.
#include "HostRunFixture.h"

#include "ControllerServices.h"

#include <common/CommandLineParser.h>
#include <common/VelApplication.h>
#include <hostDetector/HostInfo.h>
#include <testsupport/Popups.h>

#include <QUuid>
#include <cstdlib>

namespace hdrhost_test {

namespace {

// Built before main, so that no store of the tests lies in the real home.
testsupport::TestRoot g_root;

} // namespace

testsupport::TestRoot& testRoot()
{
    return g_root;
}

HostRunFixture::HostRunFixture()
{
    const auto name = QUuid::createUuid().toString(QUuid::Id128);
    store = std::make_unique<QSettings>(QString::fromStdString((g_root.path() / "settings-").string()) + name + ".ini",
                                        QSettings::IniFormat);
    const QString folder = QString::fromStdString((g_root.path() / "db-").string()) + name;
    database = std::make_unique<common::db::Controller>(folder, folder);
    controller = std::make_unique<HdrProbe>(*store, *database,
                                            std::make_shared<ui::HdrUiController::HdrUiControllerFactory>());
}

HostRunFixture::~HostRunFixture()
{
    controller->stopTasks();
    database.reset();
    engine.reset();
    controller.reset();
    testsupport::closeAllPopups();
    // A run file makes the host a catalogue host for the rest of the process.
    ui::common::ApplicationConfiguration::instance().resetHost(
        hostDetector::HostInfo(QString(), QString(), hostDetector::HostInfo::Standalone, false));
}

void HostRunFixture::start()
{
    engine = std::make_unique<QQmlApplicationEngine>();
    ui::CommandLineParser commandLine(QCoreApplication::arguments());
    controller->init(commandLine, *engine);
}

void HostRunFixture::startHostRun(const QStringList& arguments)
{
    start();
    const ui::CommandLineParser commandLine(QStringList{QStringLiteral("hdrlumo")} + arguments);
    controller->loadQML(controller->mainQmlUrl(commandLine, commandLine.showUI(), *engine), *engine);
    controller->processCmdLineArgs(commandLine, commandLine.showUI());
}

} // namespace hdrhost_test

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    common::VelApplication application(argc, argv);
    corrections_test::configureApplication(
        corrections_test::applicationOf(ui::common::ApplicationConfiguration::HDRLumo));
    return RUN_ALL_TESTS();
}
