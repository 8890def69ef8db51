/*
 * Finds the translation catalogue for the user's language and loads it. fetchLanguageSuffix reads
 * the locale name from the applications' settings, suffixOf turns it into a suffix through the
 * language table, and the constructor puts the suffix into the resource path that it loads.
 */
#include "translation/UiTranslator.h"

#include <common/Languages.h>

#include <QDebug>
#include <QSettings>
#include <QStringList>

#include <optional>
#include <settings/SettingsFiles.h>

namespace {

constexpr const char* kCatalogue = ":/localizations/KelTool_%1.qm";
constexpr const char* kEmptyTable = "en:us:en:us:us";

} // namespace

UiTranslator::UiTranslator(const wrappers::wxString& suffix, QObject* parent) : QTranslator(parent)
{
    // The suffix "de_de" gives ":/localizations/KelTool_de_de.qm".
    const QString name =
        QString::fromLatin1(kCatalogue)
            .arg(suffix.toQString().isEmpty() ? QString::fromLatin1(kDefaultSuffix) : suffix.toQString());
    const bool loaded = load(name);
    qDebug().noquote() << "Translation file " + name + " was loaded : " << loaded;
}

UiTranslator::~UiTranslator() = default;

const QString& UiTranslator::languageTable()
{
    static const QString table = QStringLiteral(
        "en-GB:en-GB:en:gb:en-GB;en:en:en:us:en;de:de:de:de:de;es:es:es:es:es;it:it:it:it:it;fr:fr:fr:fr:fr;"
        "pt_BR:pt_BR:pt:br:pt;pt:pt:pt:br:pt;ja:ja:ja:jp:ja;zh-CN:zh-CN:zh:cn:zh-CN;zh-TW:zh-TW:zh:tw:zh-TW;"
        "nl:nl:nl:nl:nl;pl:pl:pl:pl:pl;ru:ru:ru:ru:ru;th:th:th:th:th;tr:tr:tr:tr:tr;ko:kr:ko:kr:kr;"
        "es-419:es-419:es:419:es-419");
    return table;
}

UiTranslator::Match UiTranslator::lookUp(const QString& firstKey, const QString& secondKey, const QString& table)
{
    const QString text = table.isEmpty() ? QString::fromLatin1(kEmptyTable) : table;
    std::optional<Match> fallBack;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Empty fields are dropped before counting, so "de::de:de:de" has four fields and is
        // skipped.
        const QStringList fields = entry.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (fields.size() < 5)
            continue;
        if (fields[0] != firstKey)
            continue;
        if (fields[1] == secondKey)
            return {fields[2], fields[3], fields[4], true};
        // The search goes on, as an exact match may still follow.
        fallBack = Match{fields[2], fields[3], fields[4], false};
    }
    return fallBack.value_or(Match{QStringLiteral("en"), QStringLiteral("us"), QStringLiteral("en"), false});
}

QString UiTranslator::suffixOf(const QString& languageCode)
{
    // The code "ko" meets "ko:kr:ko:kr:kr", whose second field differs, so the match is not exact
    // but still gives "ko_kr". A code missing from the table, such as "sv", gives "en_us".
    const Match match = lookUp(languageCode, languageCode, languageTable());
    return match.language + QLatin1Char('_') + match.country;
}

wrappers::wxString UiTranslator::fetchLanguageSuffix()
{
    const auto applications = settings::openUserSettings(QStringLiteral("Orv"), QStringLiteral("Vel Zuradezudi 7"));
    return suffixOf(common::readCurrentLocaleName(*applications));
}
