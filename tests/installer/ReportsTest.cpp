// The reports that setuptool prints: their encoding, the blocking
// applications and the language.

#include "HostAppUtils.h"
#include "Reports.h"
#include "StaticTables.h"

#include "testsupport/ChildProcess.h"
#include "testsupport/TestRoot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(Reports, AreBase64OfCompactJsonWithSortedKeys)
{
    const QJsonObject report{{"translations", QJsonObject{{"z", 1}, {"a", "ü"}}}, {"currentLocale", 0}};
    const QByteArray printed = setup::encodeReport(report);
    EXPECT_FALSE(printed.contains('\n'));
    EXPECT_EQ(QByteArray::fromBase64(printed, QByteArray::AbortOnBase64DecodingErrors).toStdString(),
              R"({"currentLocale":0,"translations":{"a":"ü","z":1}})");
}

TEST(Reports, BlockingApplicationsMatchCaseSensitivelyOnceEachWithoutBlanks)
{
    const setup::ProcessNameSource list = [] {
        return std::optional<QStringList>(QStringList{"systemd", "Quell2", "TAMBERAPP", "HDR Lumo Pro 2", "Photoshop",
                                                      "Quell2", "MyTamberTool", "HDRLumoPro 2", "setuptool"});
    };
    EXPECT_EQ(setup::runningProcessNames(setup::blockingAppsPattern(), std::nullopt, list),
              (QStringList{"Quell2", "HDRLumoPro2", "Photoshop", "MyTamberTool"}));
    // Another pattern replaces the default one unless it is empty.
    EXPECT_EQ(setup::runningProcessNames(setup::blockingAppsPattern(), QRegularExpression("^system"), list),
              QStringList{"systemd"});
    EXPECT_EQ(setup::runningProcessNames(setup::blockingAppsPattern(), QRegularExpression(), list).size(), 4);
    // No process list: an empty report.
    const auto none = [] { return std::optional<QStringList>(); };
    EXPECT_EQ(setup::backgroundReport(none), QJsonObject({{"background", QJsonArray()}}));
}

TEST(Reports, EveryProgramOfTheSuiteThatRunsIsReported)
{
    // The executables as an installation names them on this system.
    const QStringList running = {"tamberapp", "silverlumo", "colorlumo", "analoglumo", "hdrlumo", "quellapp",
                                 "veradoreza", "sharpenout", "Vel Zuradezudi 7 Rezover Ivu", "inappview",
                                 "paramsextractor"};
    const setup::ProcessNameSource list = [&] { return std::optional<QStringList>(running); };
    QStringList expected = running;
    expected.replaceInStrings(" ", "");
    // Other programs whose names hold one of the suite's are not it.
    const QStringList others = {"paramsextractor_tests", "hdrlumo_bench", "myinappview", "silverlumo2",
                                "colorlumo.sh", "VelZuradezudi7RezoverIvuOld"};
    const setup::ProcessNameSource both = [&] { return std::optional<QStringList>(running + others); };
    EXPECT_EQ(setup::runningProcessNames(setup::blockingAppsPattern(), std::nullopt, both), expected);
}

TEST(Reports, TheBackgroundReportListsARunningChildFromProcfs)
{
    testsupport::TestRoot root;
    // A program of its own name: procfs reports the executable's file name.
    const testsupport::RunningProgram child(root.path() / "HDR Lumo Pro 2");
    ASSERT_NE(child.pid(), 0) << "the program did not start";
    const QJsonArray found = setup::backgroundReport()["background"].toArray();
    EXPECT_TRUE(found.contains("HDRLumoPro2")) << QJsonDocument(found).toJson().toStdString();
}

TEST(Language, TheFirstUiLanguagePicksATranslationOrEnGb)
{
    struct Case {
        QStringList languages;
        const char* code;
        int index;
    } cases[] = {
        {{"de-DE", "en-US"}, "de", 0},   {{"de"}, "de", 0},         {{"pt-PT"}, "en_GB", 1},
        {{"pt-BR"}, "pt_BR", 9},         {{"zh-TW"}, "zh_TW", 16},  {{"zh-Hant-TW"}, "en_GB", 1},
        {{"en-US", "de-DE"}, "en_US", 2}, {{"es-419"}, "es_419", 4}, {{"ja-JP"}, "ja", 14},
        {{}, "en_GB", 1},
    };
    for (const Case& c : cases) {
        const QString code = setup::uiLanguageCodeOf(c.languages);
        EXPECT_EQ(code.toStdString(), c.code) << c.languages.join(",").toStdString();
        EXPECT_EQ(setup::languageTable().indexOf(code), c.index) << c.code;
    }
}

} // namespace
