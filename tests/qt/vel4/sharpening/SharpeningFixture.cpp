#include "SharpeningFixture.h"

#include "startup/TranslationsBundle.h"

#include <QCoreApplication>
#include <QUuid>

namespace sharpening_test {

const corrections_test::Application& outputSharpening()
{
    return corrections_test::applicationOf(ui::common::ApplicationConfiguration::ZRTOS);
}

namespace {

QString englishId()
{
    ui::startup::registerTranslationsBundle();
    return QStringLiteral("us");
}

} // namespace

EnglishCatalogue::EnglishCatalogue() : translator(englishId())
{
    QCoreApplication::installTranslator(&translator);
}

EnglishCatalogue::~EnglishCatalogue()
{
    QCoreApplication::removeTranslator(&translator);
}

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
    settings.reset();
    store->sync();
    store = std::make_unique<QSettings>(QString::fromStdString(storePath.string()), QSettings::IniFormat);
    return std::make_unique<ui::settings::Settings>(*store, QStringLiteral("Test App"));
}

} // namespace sharpening_test
