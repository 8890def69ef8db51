// The configurations of the three executables built on the generic
// controllers: their answers, the resources they name as linked into them,
// and what the application configuration reads from them.
#include "VariantConfigs.h"

#include <QFile>
#include <QJsonArray>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace variantapps_test {
namespace {

using ui::common::ApplicationConfiguration;

// One executable's expected answers. The logo, splash, panels and history fields hold only the
// part of a path that varies; the test builds the full path around them.
struct Variant {
    // Used for four things: the test's name, both long display names, and the product name
    // expected for generation 4.
    const char* name;
    // A factory and not a finished object, so each test makes its own configuration, and a second
    // one where the shared map is checked.
    std::function<std::shared_ptr<ApplicationConfiguration::IConfig>()> make;
    ApplicationConfiguration::ApplicationType type;
    const char* id;
    const char* shortName;
    const char* model;
    const char* logo;
    const char* splash;
    const char* panels;
    const char* history;
    // Product names by generation number. The entry for 4 has to equal name, and 5 has to stay
    // unused, as the application configuration is asked for both.
    std::map<int, QString> generations;
    bool luminance;
    // True expects the two folder names, false expects both answers to be empty.
    bool engineFolders;
};

const Variant kVariants[] = {
    {"silverlumo", silverlumoConfig, ApplicationConfiguration::DuvuroLumo, "DuvuroLumo", "Duvuro Lumo",
     "DuvuroLumoGlobal.json", "Duvuro Lumo.svg", "silver-lumo", "duvuroLumo", "duvuroLumo",
     {{0, "Duvuro Lumo Pro 2"}, {1, "Duvuro Lumo Pro 3"}, {2, "Duvuro Lumo Pro 3"}, {3, "Vel 6 Duvuro Lumo"},
      {4, "silverlumo"}},
     true, true},
    {"analoglumo", analoglumoConfig, ApplicationConfiguration::ZozuraLumo, "ZozuraLumo", "Zozura Lumo",
     "ZozuraLumoGlobal.json", "Zozura Lumo.svg", "analog-lumo", "zozuraLumo", "zozuraLumo",
     {{0, "Zozura Lumo Pro 2"}, {1, "Zozura Lumo Pro 3"}, {2, "Zozura Lumo Pro 3"}, {3, "Vel 6 Zozura Lumo"},
      {4, "analoglumo"}},
     false, true},
    // The history path is the black-and-white application's, and never read.
    {"tamberapp", tamberappConfig, ApplicationConfiguration::Tamber, "Tamber", "Tamber", "TamberGlobal.json",
     "Tamber.svg", "tamber", "tamber", "duvuroLumo",
     {{0, "Tamber 2"}, {1, "Tamber 3"}, {2, "Tamber 3"}, {3, "Vel 6 Tamber"}, {4, "tamberapp"}}, false, false},
};

// Googletest finds this through the namespace of Variant, so it has to stay in the same one;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const Variant& variant, std::ostream* out)
{
    *out << variant.name;
}

class VariantConfig : public testing::TestWithParam<Variant> {};

// QFile opens resources by a leading colon and does not know the qrc scheme. So
// qrc:/app/res/images/logo/Tamber.svg becomes :/app/res/images/logo/Tamber.svg, while a path that
// already starts with a colon is returned unchanged.
QString resourceFile(const QString& path)
{
    return path.startsWith(QLatin1String("qrc:")) ? QUrl(path).path().prepend(QLatin1Char(':')) : path;
}

TEST_P(VariantConfig, AnswersWithTheApplicationsValues)
{
    const Variant& v = GetParam();
    const auto config = v.make();
    const QString panels = QString::fromLatin1(v.panels);
    struct Case {
        const char* what;
        QString answer;
        QString expected;
    };
    // For silverlumo the splash row, for example, expects
    // qrc:/app/res/images/splash/splashscreen-background-silver-lumo.svg. Where a variant has no
    // luminance zones or engine folders, the answer must be an empty string.
    const Case cases[] = {
        {"appId", config->appId(), v.id},
        {"appDisplayName", config->appDisplayName(), v.name},
        {"displayName", config->displayName(), v.name},
        {"appShortName", config->appShortName(), v.shortName},
        {"displayShortName", config->displayShortName(), v.shortName},
        {"productVersion", config->productVersion().toString(), "3"},
        {"correctionModelPath", config->correctionModelPath(),
         QStringLiteral(":/app/res/correctionModels/") + v.model},
        {"logoIcon", config->logoIcon(), QStringLiteral("qrc:/app/res/images/logo/") + v.logo},
        {"splashBackground", config->splashBackground(),
         QStringLiteral("qrc:/app/res/images/splash/splashscreen-background-%1.svg").arg(v.splash)},
        {"rightPanelURI", config->rightPanelURI(), "qrc:/app/res/qml/VelRightPanel/" + panels + "/RightPanel.qml"},
        {"leftPanelURI", config->leftPanelURI(), "qrc:/app/res/qml/VelLeftPanel/" + panels + "/LeftPanel.qml"},
        {"historyCategoriesPath", config->historyCategoriesPath(),
         QStringLiteral(":/app/res/history/%1/HistoryCategories.json").arg(v.history)},
        {"luminanceParamsPath", config->luminanceParamsPath(),
         v.luminance ? ":/app/res/luminance/LuminanceParams.json" : ""},
        {"textureFolderName", config->textureFolderName(), v.engineFolders ? "VelLumo" : ""},
        {"shadersFolderName", config->shadersFolderName(), v.engineFolders ? "Shaders" : ""},
        {"hdrMergeConfigPath", config->hdrMergeConfigPath(), ""},
    };
    // The loop does not stop at a wrong answer, so one run reports all that differ, each by its
    // label.
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.what;
    EXPECT_EQ(config->type(), v.type);
    EXPECT_FALSE(config->isBeta());
    // Compares addresses, not contents: two separately made configurations must refer to the same
    // map. The contents are compared on the next line.
    EXPECT_EQ(&config->legacyProductNames(), &v.make()->legacyProductNames()) << "one map for the process";
    EXPECT_EQ(config->legacyProductNames(), v.generations);
}

TEST_P(VariantConfig, EveryPathOpensInTheExecutablesResources)
{
    const auto config = GetParam().make();
    QStringList paths{config->correctionModelPath(), config->logoIcon(),     config->splashBackground(),
                      config->rightPanelURI(),       config->leftPanelURI(), config->historyCategoriesPath()};
    // An empty path means that the variant has no such document, and an empty file name could not
    // be opened.
    if (!config->luminanceParamsPath().isEmpty())
        paths << config->luminanceParamsPath();
    for (const QString& path : paths) {
        QFile file(resourceFile(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_GT(file.size(), 0) << path.toStdString();
    }
}

// Only the black-and-white application has luminance zones, and the
// local-adjustment type starts without history categories.
TEST_P(VariantConfig, TheApplicationConfigurationReadsWhatTheTypeNeeds)
{
    const Variant& v = GetParam();
    auto& configuration = ApplicationConfiguration::instance();
    configuration.init(v.make());
    EXPECT_FALSE(configuration.correctionConfig().isEmpty());
    // Tamber's configuration does name a history file, and the test above opens it with content.
    // An empty result here therefore comes from the application type and not from a missing file.
    EXPECT_EQ(configuration.historyCategoriesConfig().isEmpty(), v.type == ApplicationConfiguration::Tamber);
    // A document that holds no array gives an empty one, so the size is 0 for the variants without
    // zones.
    EXPECT_EQ(configuration.luminanceParams().array().size(), v.luminance ? 11 : 0);
    EXPECT_EQ(configuration.previousProductName(4), QString::fromLatin1(v.name));
    EXPECT_TRUE(configuration.previousProductName(5).isEmpty());
    // The instance is shared by the whole process, so the variant's configuration is not left in
    // it for the next test. The checks above are all EXPECT, which lets this line run after a
    // failure too; an ASSERT would skip it.
    configuration.init(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Executables, VariantConfig, testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace variantapps_test

namespace variantapps_test {
namespace {

// The black-and-white application's module, linked into this test: the
// shared views under its own names, in their order, the root view left out.
TEST(VariantModule, DeclaresTheSharedViewsInTheirOrder)
{
    QFile file(QStringLiteral(":/multi_app/qmldir"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Skipping empty parts drops blank lines and the piece after the last line break, which would
    // otherwise be extra entries in the list.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Dependency lines are taken out before the comparison; the remaining lines must match in
    // full, in number and in order, so a view that is added, moved or renamed fails here.
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("depends")); });
    EXPECT_EQ(lines, (QStringList{"module multi_app", "typeinfo vel4.duvuro.qmltypes", "prefer :/multi_app/",
                                  "ToolBar 254.0 res/qml/ToolBar.qml",
                                  "OutputImageLoader 254.0 res/qml/OutputImageLoader.qml",
                                  "VelFileDialog 254.0 res/qml/VelFileDialog.qml"}));
}

} // namespace
} // namespace variantapps_test
