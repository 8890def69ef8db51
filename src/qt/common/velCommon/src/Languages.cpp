/*
 * Turns the stored row number into a language code, and that code into a locale name. Both public
 * readers go through the same range check, so they agree on the language for a given setting.
 * Nothing is cached: each call reads the setting again.
 */
#include "common/Languages.h"

#include <QDebug>

namespace common {

// A new language belongs at the end, since a row inserted earlier would shift the stored choice of
// every user below it.
const std::vector<std::pair<QString, QString>> kLanguages = {
    {QStringLiteral("de"), QStringLiteral("Deutsch")},
    {QStringLiteral("gb"), QStringLiteral("English (United Kingdom)")},
    {QStringLiteral("us"), QStringLiteral("English (United States)")},
    {QStringLiteral("es"), QStringLiteral("Español (España)")},
    {QStringLiteral("419"), QStringLiteral("Español (Latinoamérica)")},
    {QStringLiteral("fr"), QStringLiteral("Français (France)")},
    {QStringLiteral("it"), QStringLiteral("Italiano")},
    {QStringLiteral("nl"), QStringLiteral("Nederlands")},
    {QStringLiteral("pl"), QStringLiteral("Polski")},
    {QStringLiteral("br"), QStringLiteral("Português (Brasil)")},
    {QStringLiteral("ru"), QStringLiteral("Русский")},
    {QStringLiteral("tr"), QStringLiteral("Türkçe")},
    {QStringLiteral("jp"), QStringLiteral("日本語")},
    {QStringLiteral("cn"), QStringLiteral("简体中文")},
    {QStringLiteral("tw"), QStringLiteral("繁體中文")},
    {QStringLiteral("kr"), QStringLiteral("한국어")},
    {QStringLiteral("th"), QStringLiteral("ไทย")},
};

// Several codes differ from their locale: "br" gives "pt", "jp" gives "ja" and "kr" gives "ko". A
// language added above needs its entry here too, or at() throws std::out_of_range when it is
// selected.
const std::map<QString, QString> kLanguageLocaleNames = {
    {QStringLiteral("de"), QStringLiteral("de")},      {QStringLiteral("gb"), QStringLiteral("gb")},
    {QStringLiteral("us"), QStringLiteral("us")},      {QStringLiteral("es"), QStringLiteral("es")},
    {QStringLiteral("419"), QStringLiteral("es-419")}, {QStringLiteral("fr"), QStringLiteral("fr")},
    {QStringLiteral("it"), QStringLiteral("it")},      {QStringLiteral("nl"), QStringLiteral("nl")},
    {QStringLiteral("pl"), QStringLiteral("pl")},      {QStringLiteral("br"), QStringLiteral("pt")},
    {QStringLiteral("ru"), QStringLiteral("ru")},      {QStringLiteral("tr"), QStringLiteral("tr")},
    {QStringLiteral("jp"), QStringLiteral("ja")},      {QStringLiteral("cn"), QStringLiteral("zh-CN")},
    {QStringLiteral("tw"), QStringLiteral("zh-TW")},   {QStringLiteral("kr"), QStringLiteral("ko")},
    {QStringLiteral("th"), QStringLiteral("th")},
};

namespace {

// Indexes kLanguages without a check, so it must remain a valid row.
constexpr int kDefaultLanguageRow = 1;

// The setting is user-editable; a row the table does not have must not stop
// the start-up.
int currentLanguageRow(const QSettings& settings)
{
    const int row = settings.value(QStringLiteral("currentLanguage"), kDefaultLanguageRow).toInt();
    // With 17 rows, 16 still gives "th", while 17 and -1 fall back to "gb".
    if (row < 0 || row >= static_cast<int>(kLanguages.size())) {
        qWarning() << "Stored currentLanguage" << row << "is not a known language, using"
                   << kLanguages[kDefaultLanguageRow].first;
        // The setting itself is left as it was, so the warning returns with the next read.
        return kDefaultLanguageRow;
    }
    return row;
}

} // namespace

QString readCurrentLanguage(const QSettings& settings)
{
    return kLanguages[currentLanguageRow(settings)].first;
}

QString readCurrentLocaleName(const QSettings& settings)
{
    // A stored 13 gives "cn" and then "zh-CN".
    return kLanguageLocaleNames.at(readCurrentLanguage(settings));
}

} // namespace common
