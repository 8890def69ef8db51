/*
 * Installs the English translator for an object's lifetime; the bundle is registered while the
 * translator's id is computed, so before the translator is constructed.
 */
#include "EnglishCatalogue.h"

#include "startup/TranslationsBundle.h"

#include <QCoreApplication>

namespace corrections_test {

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

} // namespace corrections_test
