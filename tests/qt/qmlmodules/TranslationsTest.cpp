// The translation catalogues: each id has one that loads, and the HDR
// executable finds the one of the language in its settings.
#include "ProcessTools.h"

#include <common/TranslationController.h>
#include <os/Registry.h>
#include <startup/TranslationsBundle.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QSettings>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using namespace startuptest;

namespace {

// The same 17 ids as in the "Catalogues" group of the resource inventory. A new catalogue has to
// be added to both lists.
const QStringList kTranslationIds{"419", "br", "cn", "de", "es", "fr", "gb", "it", "jp",
                                  "kr",  "nl", "pl", "ru", "th", "tr", "tw", "us"};

TEST(TranslationCatalogueTest, EveryIdLoadsItsCatalogueAndNoOtherIdDoes)
{
    ui::startup::registerTranslationsBundle();
    QStringList ids = kTranslationIds;
    // Two ids without a catalogue, an unknown one and the empty one, for the opposite outcome.
    ids << "xx" << "";
    for (const QString& id : ids) {
        // Made before the translator, whose constructor already logs the outcome, and made anew
        // for each id so that an earlier id's message can't satisfy the check.
        testsupport::QtMessageCapture messages;
        ui::TranslationController translator(id);
        const bool known = kTranslationIds.contains(id);
        // The two spaces after the colon belong to the logged text and must match it.
        EXPECT_TRUE(messages.contains(QtDebugMsg, QStringLiteral("was loaded :  %1").arg(known ? 1 : 0)))
            << id.toStdString();
        EXPECT_EQ(translator.language().isEmpty(), !known) << id.toStdString();
    }
}

struct LanguageCase {
    const char* name;
    int row; // "currentLanguage" of the settings
    std::string catalogue;
};

void PrintTo(const LanguageCase& param, std::ostream* out)
{
    *out << param.name;
}

// The line of the log that reports the catalogue's loading.
std::string loadLine(const std::string& log, const std::string& catalogue)
{
    // Gives the first line that holds both texts, or an empty string. The caller searches the
    // result for the success mark, so a catalogue that was never logged fails there too.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Translation file") != std::string::npos && line.find(catalogue) != std::string::npos)
            return line;
    }
    return {};
}

class ExecutableCatalogueTest : public testing::TestWithParam<LanguageCase> {
protected:
    testsupport::TestRoot root;
};

TEST_P(ExecutableCatalogueTest, HdrlumoLoadsTheCatalogueOfItsLanguage)
{
    const fs::path settingsFile =
        os::registry::locateKey(os::registry::Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7")->file;
    fs::create_directories(settingsFile.parent_path());
    {
        // The inner block matters: QSettings writes its changes at the latest when it is
        // destroyed, so the file is complete before the program starts.
        QSettings settings(QString::fromStdString(settingsFile.string()), QSettings::IniFormat);
        settings.setValue("currentLanguage", GetParam().row);
        settings.setValue("showInstantHelp", false);
    }
    // Reads the file anew on each call and gives an empty text while there is none, so polling can
    // begin before the program has logged anything.
    const auto log = [&] {
        const auto file = findLogFile(root.path(), "HDR Lumo.");
        return file ? testsupport::readBytes(*file) : std::string();
    };
    ChildProcess app(QStringLiteral(HDRLUMO), {"--showUI=0"}, {}, root.path() / "stderr.txt");
    // The program is stopped only after this message, so that it isn't ended halfway through its
    // start.
    ASSERT_TRUE(waitUntil([&] { return log().find("UiController started") != std::string::npos; }));
    app.terminate();
    ASSERT_TRUE(app.waitForEnd());
    const std::string line = loadLine(log(), GetParam().catalogue);
    EXPECT_NE(line.find("was loaded :  1"), std::string::npos) << log();
}

// The rows are the settings' own numbering and not positions in kTranslationIds, where "de" has
// index 3 and not 0.
INSTANTIATE_TEST_SUITE_P(Languages, ExecutableCatalogueTest,
                         testing::Values(LanguageCase{"German", 0, ":/localizations/VelZuradezudi_de.qm"},
                                         LanguageCase{"LatinAmericanSpanish", 4, ":/localizations/VelZuradezudi_419.qm"},
                                         LanguageCase{"Thai", 16, ":/localizations/VelZuradezudi_th.qm"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
