/*
 * Builds the settings that the sharpening tests run on: an INI file of its own for each fixture
 * object, which reopenSettings() can open a second time to stand for a restart.
 */
#include "SharpeningFixture.h"

#include <QCoreApplication>
#include <QUuid>

namespace sharpening_test {

const corrections_test::Application& outputSharpening()
{
    return corrections_test::applicationOf(ui::common::ApplicationConfiguration::ZRTOS);
}

// The random file name keeps one test's stored values from reaching another.
SharpeningTest::SharpeningTest()
    : storePath(corrections_test::root().path() /
                ("store-" + QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".ini"))
{
    corrections_test::configureApplication(outputSharpening());
    store = std::make_unique<QSettings>(QString::fromStdString(storePath.string()), QSettings::IniFormat);
    settings = std::make_unique<ui::settings::Settings>(*store, QStringLiteral("Test App"));
}

std::unique_ptr<ui::settings::Settings> SharpeningTest::reopenSettings()
{
    // The settings object refers to the store, so it goes first; sync() then writes pending values
    // to the file before the store is replaced.
    settings.reset();
    store->sync();
    store = std::make_unique<QSettings>(QString::fromStdString(storePath.string()), QSettings::IniFormat);
    return std::make_unique<ui::settings::Settings>(*store, QStringLiteral("Test App"));
}

} // namespace sharpening_test
