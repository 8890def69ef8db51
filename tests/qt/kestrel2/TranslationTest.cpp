// The palette's language: the suffix from the applications' stored
// language, the catalogue of that suffix, and the texts it translates.
#include "translation/UiTranslator.h"

#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Sets up what the suffix look-up will read. An empty index removes the key instead of writing a
// default, so the value left by the previous case cannot pass for "never chosen".
void storeLanguage(std::optional<int> index)
{
    QSettings applications(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orv"),
                           QStringLiteral("Vel Zuradezudi 7"));
    if (index)
        applications.setValue(QStringLiteral("currentLanguage"), *index);
    else
        applications.remove(QStringLiteral("currentLanguage"));
    // Written out before the function returns, because the look-up that follows reads the settings
    // through an object of its own.
    applications.sync();
}

TEST(Translation, EachStoredLanguageGivesItsSuffixAndItsCatalogue)
{
    testsupport::TestRoot root;
    const std::pair<std::optional<int>, const char*> cases[] = {
        {0, "de_de"},  {1, "en_us"},  {2, "en_us"},  {3, "es_es"},  {4, "es_419"},  {5, "fr_fr"},
        {6, "it_it"},  {7, "nl_nl"},  {8, "pl_pl"},  {9, "pt_br"},  {10, "ru_ru"},  {11, "tr_tr"},
        {12, "ja_jp"}, {13, "zh_cn"}, {14, "zh_tw"}, {15, "ko_kr"}, {16, "th_th"},
        // Never chosen, and a row the applications do not have.
        {std::nullopt, "en_us"}, {17, "en_us"},
    };
    // The cases overwrite one and the same stored key, so each has to store its index before the
    // suffix is fetched. In a failure's trace -1 stands for the removed key.
    for (const auto& [index, suffix] : cases) {
        SCOPED_TRACE(index ? *index : -1);
        storeLanguage(index);
        const wrappers::wxString fetched = UiTranslator::fetchLanguageSuffix();
        EXPECT_EQ(fetched.toQString(), QString::fromLatin1(suffix));
        // A right suffix is not enough: a translator that found no catalogue for it would be
        // empty, and the palette would show its raw keys.
        const UiTranslator translator(fetched);
        EXPECT_FALSE(translator.isEmpty()) << suffix;
    }
}

TEST(Translation, TheTableLookUpPrefersBothKeysThenTheLastFirstKeyOnly)
{
    // Rows are parted by semicolons and fields by colons: two keys, then the values. Asking for a
    // and y gives l2, although the later row a:z shares the first key. Asking for a and q meets no
    // full match, so the last row starting with a gives l4 and exact is false. The three-field row
    // is passed over even when its keys fit, and keys are compared with their case; both end in
    // the default en and us.
    const QString table = QStringLiteral("a:x:l1:c1:f1;a:y:l2:c2:f2;short:1:2;b:b:l3:c3:f3;a:z:l4:c4:f4");
    const struct {
        const char* first;
        const char* second;
        const char* language;
        const char* country;
        bool exact;
    } cases[] = {
        {"a", "y", "l2", "c2", true}, {"a", "q", "l4", "c4", false}, {"b", "b", "l3", "c3", true},
        {"short", "1", "en", "us", false}, {"A", "y", "en", "us", false},
    };
    for (const auto& c : cases) {
        const auto match = UiTranslator::lookUp(QString::fromLatin1(c.first), QString::fromLatin1(c.second), table);
        EXPECT_EQ(match.language, QString::fromLatin1(c.language)) << c.first << c.second;
        EXPECT_EQ(match.country, QString::fromLatin1(c.country)) << c.first << c.second;
        EXPECT_EQ(match.exact, c.exact) << c.first << c.second;
    }
    // The three texts are joined to be checked at once: en, us and us read enusus. With no table
    // at all the result counts as exact, unlike the same en and us given when a filled table has
    // no fitting row.
    const auto empty = UiTranslator::lookUp(QStringLiteral("en"), QStringLiteral("us"), QString());
    EXPECT_EQ(empty.language + empty.country + empty.further, QStringLiteral("enusus"));
    EXPECT_TRUE(empty.exact);
}

TEST(Translation, TheInstalledCatalogueTranslatesKeysAndTextsOfEachContext)
{
    const struct {
        const char* suffix;
        const char* context;
        const char* source;
        const char* text;
    } cases[] = {
        // An empty suffix loads the English catalogue.
        {"", "FilterListModel", "Quell.description", "Noise Reduction"},
        {"en_us", "FilterListModel", "HDRLumoPro.Single.description", "Tone mapping - single image"},
        {"en_us", "GlobalTranslationContext", "Preset.PurleHaze.Tooplip", "Tamber, then Color Lumo"},
        {"en_us", "KestrelPalette", "Show Palette", "Show Palette"},
        // The brush panel's help keeps its key's slips; English reads otherwise.
        {"en_gb", "VelBrushTool",
         "Working in concert with Adobe Photoshop , you can easily apply, or brush on a variety of filter effects to any image.",
         "By integrating with Adobe Photoshop, you can easily apply or brush on a variety of filter effects to any image."},
        {"es_419", "FilterListModel", "MetaPresets.description", "Sequence of Vel presets"},
        {"de_de", "FilterListModel", "Quell.description", "Rauschreduzierung"},
        {"de_de", "FilterName", "Hot Pixels", "Heiße Pixel"},
        {"de_de", "KestrelPalette", "Show Palette", "Palette einblenden"},
        {"de_de", "KestrelPalette", "Not in any catalogue", "Not in any catalogue"},
        // A suffix without a catalogue leaves every text as it stands.
        {"xx_yy", "FilterListModel", "Quell.description", "Quell.description"},
    };
    for (const auto& c : cases) {
        // The capture has to exist before the translator, whose constructor already writes the
        // message looked for below.
        testsupport::QtMessageCapture messages;
        UiTranslator translator{wrappers::wxString(QString::fromUtf8(c.suffix))};
        const QString file = QStringLiteral(":/localizations/KelTool_%1.qm")
                                 .arg(*c.suffix ? QString::fromLatin1(c.suffix) : QStringLiteral("en_us"));
        // The expected text stops at the colon, before the outcome, so the same check holds for
        // xx_yy, which has no catalogue to load.
        EXPECT_TRUE(messages.contains(QtDebugMsg, QStringLiteral("Translation file ") + file + " was loaded : "))
            << c.suffix;
        // Only this case's catalogue may be installed during the check, since Qt asks the
        // installed translators in turn: a German one still in place would answer the xx_yy case
        // with Rauschreduzierung instead of the key.
        QCoreApplication::installTranslator(&translator);
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.text))
            << c.suffix << " " << c.source;
        QCoreApplication::removeTranslator(&translator);
    }
}

} // namespace
