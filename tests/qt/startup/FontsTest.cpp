/*
 * Checks how ui::registerFonts treats one family, its font file and a fallback file, case by case.
 * Each FontCase holds the inputs and the three results expected: the number returned, the
 * substitute that QFont then knows for the family, and whether a warning was logged. The fixture
 * skips the cases on a machine without the fallback font, as their results depend on it.
 */
#include <common/ApplicationFonts.h>

#include <testsupport/QtMessageCapture.h>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

struct FontCase {
    const char* name;
    QString family;
    QString file;
    QString fallback;
    int added;
    QString substitute; // what the family resolves to afterwards; empty for none
    bool warned;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FontCase; failures then show the name instead of raw bytes.
void PrintTo(const FontCase& param, std::ostream* out)
{
    *out << param.name;
}

class ApplicationFontsTest : public testing::TestWithParam<FontCase> {
protected:
    void SetUp() override
    {
        if (!QFile::exists(ui::kFallbackFontFile))
            GTEST_SKIP() << "the fallback font is not installed";
    }
};

TEST_P(ApplicationFontsTest, AddsOnlyWhatTheFontDatabaseLacks)
{
    const FontCase& param = GetParam();
    // Must exist before registerFonts runs, or the warning would go by uncaptured.
    testsupport::QtMessageCapture messages;
    EXPECT_EQ(ui::registerFonts({{param.family, param.file}}, param.fallback), param.added);
    // value(0) gives an empty string when the family has no substitute, which is what an empty
    // expectation matches. Both sides are lower-cased, so the spelling of the family does not
    // matter.
    EXPECT_EQ(QFont::substitutes(param.family).value(0).toLower(), param.substitute.toLower());
    EXPECT_EQ(messages.contains(QtWarningMsg, QStringLiteral("cannot be loaded")), param.warned);
}

const QString kMissingResource = QStringLiteral(":/app/res/fonts/none.ttf");

// Qt keeps font substitutions for the whole process, so each case uses a family of its own and
// none sees another's substitute. The names also become the test names and must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationFontsTest,
    testing::Values(
        // The family the views ask for, whose file cannot be shipped.
        FontCase{"MissingFamilyResolvesToTheFallback", QStringLiteral("Segoe UI"), kMissingResource,
                 ui::kFallbackFontFile, 1, QStringLiteral("DejaVu Sans"), false},
        FontCase{"InstalledFamilyInAnotherCaseAddsNothing", QStringLiteral("dejavu SANS"), kMissingResource,
                 QStringLiteral("/nonexistent/fallback.ttf"), 0, QString(), false},
        // The shipped file holds a free font of another family, which stands in for it.
        FontCase{"PresentFileStandsInForTheFamily", QStringLiteral("Vz Test Family"), ui::kFallbackFontFile,
                 QStringLiteral("/nonexistent/fallback.ttf"), 1, QStringLiteral("DejaVu Sans"), false},
        FontCase{"MissingFileAndFallbackAddNothing", QStringLiteral("Vz Missing Family"),
                 QStringLiteral("/nonexistent/font.ttf"), QStringLiteral("/nonexistent/fallback.ttf"), 0,
                 QString(), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
