#include "translation/UiTranslator.h"

UiTranslator::UiTranslator(const wrappers::wxString&, QObject* parent) : QTranslator(parent) {}

UiTranslator::~UiTranslator() = default;

wrappers::wxString UiTranslator::fetchLanguageSuffix()
{
    return QStringLiteral("en_us");
}
