/*
 * Sets up the application a window test runs in and measures how far two colours are apart. The
 * settings file, the database folder and the install folder take their names from the run's name
 * under the shared test root, so that root must exist before a WindowApp is made. The install
 * folder is filled while the database member is being initialised, before the controller is built
 * on both.
 */
#include "WindowScene.h"

#include <common/CommandLineParser.h>
#include <testsupport/Popups.h>
#include <testsupport/TestRoot.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace widgets_window_test {

testsupport::TestRoot& testRoot();

namespace {
// The shipped filter database in an installation folder of the test's own.
std::filesystem::path installFolder(const std::string& name)
{
    const std::filesystem::path install = testRoot().path() / (name + "-install");
    std::filesystem::create_directories(install);
    std::filesystem::copy_file(VZ_SEED_DATABASE, install / "data.db",
                               std::filesystem::copy_options::overwrite_existing);
    return install;
}
} // namespace

WindowApp::WindowApp(const std::string& name)
    : store(QString::fromStdString((testRoot().path() / (name + ".ini")).string()), QSettings::IniFormat),
      database(QString::fromStdString((testRoot().path() / (name + "-db")).string()),
               QString::fromStdString(installFolder(name).string())),
      controller(std::make_unique<ui::UiController>(store, database)),
      engine(std::make_unique<QQmlApplicationEngine>())
{
    ui::CommandLineParser commandLine(QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--showUI=0")});
    controller->init(commandLine, *engine);
    // A first-run notice would cover the scene.
    testsupport::closeAllPopups();
}

WindowApp::~WindowApp()
{
    // Tasks stop first, then the engine goes with its QML objects while the controller is still
    // there.
    controller->stopTasks();
    engine.reset();
    controller.reset();
}

int distance(QColor a, QColor b)
{
    // For (224, 161, 26) and (219, 158, 30) the channels differ by 5, 3 and 4, which gives 5;
    // alpha is ignored.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace widgets_window_test
