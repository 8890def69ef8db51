/*
 * Checks the language tables and how the row number stored as currentLanguage becomes a language
 * code and a locale name. The cases share one settings file, so each sets or removes the key
 * before both reads.
 */
#include "testsupport/QtMessageCapture.h"

#include <common/Languages.h>

#include <QSettings>
#include <gtest/gtest.h>
#include <testsupport/TestRoot.h>

namespace {

using testsupport::QtMessageCapture;

TEST(LanguagesTest, TablesHoldSeventeenLanguagesEachWithALocaleName)
{
    ASSERT_EQ(common::kLanguages.size(), 17u);
    EXPECT_EQ(common::kLanguages.front().second, QStringLiteral("Deutsch"));
    EXPECT_EQ(common::kLanguages.back().second, QStringLiteral("ไทย"));
    EXPECT_EQ(common::kLanguageLocaleNames.size(), 17u);
    // With equal sizes and distinct codes, finding each code also rules out surplus locale names.
    for (const auto& [code, name] : common::kLanguages)
        EXPECT_TRUE(common::kLanguageLocaleNames.count(code)) << code.toStdString();
}

TEST(LanguagesTest, StoredRowGivesCodeAndLocaleName)
{
    testsupport::TestRoot root;
    QSettings settings(QString::fromStdString((root.path() / "settings.ini").string()), QSettings::IniFormat);
    struct Case {
        QVariant stored; // invalid: not stored
        const char* code;
        const char* locale;
        bool warns;
    };
    // Code and locale name can differ: row 4 gives 419 and es-419. Rows run from 0 to 16, so 17 is
    // the first past the end. Text that is no number gives the same as row 0, without a warning.
    const Case cases[] = {
        {{}, "gb", "gb", false},
        {0, "de", "de", false},
        {4, "419", "es-419", false},
        {9, "br", "pt", false},
        {12, "jp", "ja", false},
        {13, "cn", "zh-CN", false},
        {16, "th", "th", false},
        {QStringLiteral("not a number"), "de", "de", false},
        // A row the table does not have falls back to the default row.
        {17, "gb", "gb", true},
        {-1, "gb", "gb", true},
        {1000, "gb", "gb", true},
    };
    for (const auto& c : cases) {
        if (c.stored.isValid())
            settings.setValue(QStringLiteral("currentLanguage"), c.stored);
        else
            settings.remove(QStringLiteral("currentLanguage"));
        // Made anew for each case, so a warning from an earlier row is not counted.
        QtMessageCapture messages;
        EXPECT_EQ(common::readCurrentLanguage(settings), QLatin1String(c.code)) << c.stored.toString().toStdString();
        EXPECT_EQ(common::readCurrentLocaleName(settings), QLatin1String(c.locale)) << c.stored.toString().toStdString();
        // Compared with the flag, so an unexpected warning fails as well as a missing one.
        EXPECT_EQ(messages.contains(QtWarningMsg, QStringLiteral("currentLanguage")), c.warns)
            << c.stored.toString().toStdString();
    }
}

} // namespace
