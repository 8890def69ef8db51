// Level names, the log-limit message, the application and product names, the
// languages and the application switch list.
#include <common/Languages.h>
#include <switchToApp/AppsModel.h>
#include <vuz/PluginUtils.h>
#include <vuz/logging/Logging.h>

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace {

using Names = std::unordered_map<std::string, std::string>;

TEST(NameTables, LevelNamesAndLogLimitMessage)
{
    using spdlog::level::level_enum;
    // The whole map is compared, so these seven spellings are the only ones accepted: "warning"
    // and "error" are names, while the enumerators' own short forms "warn" and "err" are not.
    const std::map<std::string, level_enum> expected{
        {"trace", level_enum::trace}, {"debug", level_enum::debug},       {"info", level_enum::info},
        {"warning", level_enum::warn}, {"error", level_enum::err},         {"critical", level_enum::critical},
        {"off", level_enum::off},
    };
    EXPECT_EQ(vuz::logging::kLevelNames, expected);
    EXPECT_EQ(vuz::logging::kLogFileLimitMessage, "The log file limit exceeded! Logging is stopped.");
}

TEST(NameTables, ApplicationAndProductNames)
{
    // This table has nine rows and the product tables below have eight: "Vel 7 Perspective" has a
    // path value but no older product name, and its key is a full title where the others are short
    // application ids.
    EXPECT_EQ(vuz::kPluginPathValueNames, (Names{
                                              {"tamberapp", "TamberPath"},
                                              {"silverlumo", "DuvuroLumoPath"},
                                              {"colorlumo", "ColorLumoPath"},
                                              {"analoglumo", "ZozuraLumoPath"},
                                              {"hdrlumo", "HDRLumoPath"},
                                              {"quellapp", "QuellPath"},
                                              {"veradoreza", "ZRTRPSPath"},
                                              {"sharpenout", "ZRTOSPath"},
                                              {"Vel 7 Perspective", "PerspectivePath"},
                                          }));
    // Kept in a variable because it serves twice: as the expected table and as the source of the
    // reversed one.
    const Names legacy{
        {"tamberapp", "Tamber 3"},
        {"silverlumo", "Duvuro Lumo Pro 3"},
        {"colorlumo", "Color Lumo Pro 5"},
        {"analoglumo", "Zozura Lumo Pro 3"},
        {"hdrlumo", "HDR Lumo Pro 3"},
        {"quellapp", "Quell 3"},
        {"veradoreza", "Whetline 4 RAW Voruduzorari"},
        {"sharpenout", "Whetline 4 Output Razodivaz"},
    };
    EXPECT_EQ(vuz::kLegacyProductNames, legacy);
    // Derived from the rows above, so the two directions cannot drift apart: "Color Lumo Pro 5"
    // must lead back to "colorlumo". This needs every old name to be unique, since emplace keeps
    // the first of two equal keys and would silently drop the second application.
    Names reversed;
    for (const auto& [current, old] : legacy)
        reversed.emplace(old, current);
    EXPECT_EQ(vuz::kLegacyToCurrentProductNames, reversed);
    EXPECT_EQ(vuz::kPreviousGenerationPluginNames, (Names{
                                                       {"tamberapp", "Vel 6 Tamber"},
                                                       {"silverlumo", "Vel 6 Duvuro Lumo"},
                                                       {"colorlumo", "Vel 6 Color Lumo"},
                                                       {"analoglumo", "Vel 6 Zozura Lumo"},
                                                       {"hdrlumo", "Vel 6 HDR Lumo"},
                                                       {"quellapp", "Vel 6 Quell"},
                                                       {"veradoreza", "Vel 6 Voruduzorari"},
                                                       {"sharpenout", "Vel 6 Zaduzuvov Iravur"},
                                                   }));
    // Only six applications have a short form. The full names of the other two, "Tamber 3" and
    // "Quell 3", contain no "Pro" to leave out, and neither has a row here. Like the reversed
    // table, this one leads from the old name to the application.
    EXPECT_EQ(vuz::kShortLegacyToCurrentProductNames, (Names{
                                                          {"Duvuro Lumo 3", "silverlumo"},
                                                          {"Color Lumo 5", "colorlumo"},
                                                          {"Zozura Lumo 3", "analoglumo"},
                                                          {"HDR Lumo 3", "hdrlumo"},
                                                          {"Zaduzuvov Iravur 4", "sharpenout"},
                                                          {"Voruduzorari 4", "veradoreza"},
                                                      }));
}

TEST(NameTables, LanguagesInTheirStoredOrder)
{
    // Written with escapes: a name that is right only in the editor's encoding fails here.
    const std::vector<std::pair<QString, QString>> languages{
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("gb"), QStringLiteral("English (United Kingdom)")},
        {QStringLiteral("us"), QStringLiteral("English (United States)")},
        {QStringLiteral("es"), QStringLiteral("Espa\u00f1ol (Espa\u00f1a)")},
        {QStringLiteral("419"), QStringLiteral("Espa\u00f1ol (Latinoam\u00e9rica)")},
        {QStringLiteral("fr"), QStringLiteral("Fran\u00e7ais (France)")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("nl"), QStringLiteral("Nederlands")},
        {QStringLiteral("pl"), QStringLiteral("Polski")},
        {QStringLiteral("br"), QStringLiteral("Portugu\u00eas (Brasil)")},
        {QStringLiteral("ru"), QStringLiteral("\u0420\u0443\u0441\u0441\u043a\u0438\u0439")},
        {QStringLiteral("tr"), QStringLiteral("T\u00fcrk\u00e7e")},
        {QStringLiteral("jp"), QStringLiteral("\u65e5\u672c\u8a9e")},
        {QStringLiteral("cn"), QStringLiteral("\u7b80\u4f53\u4e2d\u6587")},
        {QStringLiteral("tw"), QStringLiteral("\u7e41\u9ad4\u4e2d\u6587")},
        {QStringLiteral("kr"), QStringLiteral("\ud55c\uad6d\uc5b4")},
        {QStringLiteral("th"), QStringLiteral("\u0e44\u0e17\u0e22")},
    };
    // A vector of pairs, so two swapped rows fail even when every language is present. The rows
    // are not sorted by code ("us" stands before "es"), and sorting them that way would break the
    // test.
    EXPECT_EQ(common::kLanguages, languages);

    // Each of the 17 codes first stands for itself as a locale, and the exceptions are then
    // written over that: "de" stays "de", while "br" becomes "pt". A language added above without
    // a locale row in the product table therefore fails at the last comparison.
    std::map<QString, QString> locales;
    for (const auto& [code, name] : languages)
        locales.emplace(code, code);
    // Only these six differ from their code.
    const std::pair<const char*, const char*> differing[] = {{"419", "es-419"}, {"br", "pt"},    {"jp", "ja"},
                                                             {"cn", "zh-CN"},   {"tw", "zh-TW"}, {"kr", "ko"}};
    // The index operator replaces the entry made above, but it would also add one for an unknown
    // code, so each code in the exceptions has to be one of the languages.
    for (const auto& [code, locale] : differing)
        locales[QLatin1String(code)] = QLatin1String(locale);
    EXPECT_EQ(common::kLanguageLocaleNames, locales);
}

TEST(NameTables, ApplicationSwitchListInMenuOrder)
{
    // Application id and short display name, in the order of the list. The ids are the keys of the
    // name tables above, and the rows are compared by position, so moving an entry is a change
    // this test notices.
    const std::pair<const char*, const char*> rows[] = {
        {"colorlumo", "Color Lumo"}, {"silverlumo", "Duvuro Lumo"},   {"analoglumo", "Zozura Lumo"},
        {"tamberapp", "Tamber"},     {"quellapp", "Quell"},           {"veradoreza", "Voruduzorari"},
        {"sharpenout", "Zaduzuvov Iravur"}, {"hdrlumo", "HDR Lumo"},
    };
    // An assertion that ends the test, because the loop runs by the length of rows and would read
    // past the end of a shorter list.
    ASSERT_EQ(ui::switchToApp::kApplications.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Both tables are read at the same index; the index is printed on failure to tell which
        // row is meant.
        const auto& app = ui::switchToApp::kApplications[i];
        EXPECT_EQ(app.name, QLatin1String(rows[i].first)) << i;
        EXPECT_EQ(app.shortName, QLatin1String(rows[i].second)) << i;
        // All eight entries are expected to be visible, so hiding one by default has to be
        // reflected here.
        EXPECT_FALSE(app.isHidden) << i;
        // Every application of the list is one whose path the switch can find.
        EXPECT_TRUE(vuz::kPluginPathValueNames.count(rows[i].first)) << i;
    }
}

} // namespace
