/*
 * Runs a controller's init in a process whose configuration has no application and checks that it
 * throws one fixed message, leaving the QML engine with no root object and no UIController context
 * property.
 */
#include <common/CommandLineParser.h>
#include <common/db/Controller.h>
#include <ui/UiController.h>

#include <testsupport/TestRoot.h>

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// This test process never hands the configuration an application, so its type is invalid.
TEST(UiControllerTest, InvalidConfigurationIsRefusedBeforeAnyViewExists)
{
    testsupport::TestRoot root;
    const QString folder = QString::fromStdString((root.dataHome() / "Orv" / "Vel Zuradezudi 7").string());
    QSettings settings(QString::fromStdString((root.path() / "settings.ini").string()), QSettings::IniFormat);
    common::db::Controller database(folder, folder);
    ui::UiController controller(settings, database);
    ui::CommandLineParser commandLine(QStringList{QStringLiteral("app")});
    QQmlApplicationEngine engine;

    try {
        controller.init(commandLine, engine);
        // Reached only if init returns. FAIL leaves the test at once, so the engine checks after
        // the catch run only once the expected exception has been caught.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not run with invalid application configuration");
    }
    EXPECT_TRUE(engine.rootObjects().isEmpty());
    EXPECT_FALSE(engine.rootContext()->contextProperty(QStringLiteral("UIController")).isValid());
}

} // namespace
