// The executable's configuration is read from its own main source, whose
// main is renamed here; the resources it names are those linked into it.
#define main veradorezaMain
#include "main.cpp"
#undef main

#include "PreSharpUiController.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// QFile opens compiled-in resources under a leading colon, not as qrc URLs: "qrc:/a/b.json" has
// the path "/a/b.json" and becomes ":/a/b.json". Other paths pass through unchanged.
QString resourceFile(const QString& path)
{
    return path.startsWith(QLatin1String("qrc:")) ? QUrl(path).path().prepend(QLatin1Char(':')) : path;
}

TEST(VeradorezaConfig, EveryPathOpensInTheExecutablesResources)
{
    const Config config;
    for (const QString& path : {config.correctionModelPath(), config.logoIcon(), config.splashBackground(),
                                config.rightPanelURI(), config.historyCategoriesPath()}) {
        QFile file(resourceFile(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_GT(file.size(), 0) << path.toStdString();
    }
    // These paths are expected to be empty, so they stay out of the loop above, where opening an
    // empty file name would fail.
    EXPECT_TRUE(config.leftPanelURI().isEmpty());
    EXPECT_TRUE(config.luminanceParamsPath().isEmpty());
    EXPECT_TRUE(config.hdrMergeConfigPath().isEmpty());
}

TEST(VeradorezaConfig, IdentityAndProductGenerations)
{
    const Config config;
    EXPECT_EQ(config.type(), ApplicationConfiguration::ZRTRPS);
    EXPECT_EQ(config.appId(), "ZRTRPS");
    EXPECT_EQ(config.displayName(), "veradoreza");
    EXPECT_EQ(config.displayShortName(), "Voruduzorari");
    EXPECT_EQ(config.productVersion(), QVersionNumber(4));
    EXPECT_FALSE(config.isBeta());
    // Compares addresses, not contents. The second Config is a temporary, so the map must not
    // belong to the object that hands it out.
    EXPECT_EQ(&config.legacyProductNames(), &Config().legacyProductNames()) << "one map for the process";
    const std::map<int, QString> generations{{0, "Whetline 3"},
                                             {1, "Whetline 4 RAW Voruduzorari"},
                                             {2, "Whetline 4 RAW Voruduzorari"},
                                             {3, "Vel 6 Voruduzorari"},
                                             {4, "veradoreza"}};
    EXPECT_EQ(config.legacyProductNames(), generations);

    // The lookup goes through the process-wide instance, which therefore gets its configuration
    // first. Generation 4 is the highest key of the map, so 5 stands for an unknown one and gives
    // an empty name.
    ApplicationConfiguration::instance().init(std::make_shared<Config>());
    EXPECT_EQ(ApplicationConfiguration::instance().previousProductName(4), "veradoreza");
    EXPECT_TRUE(ApplicationConfiguration::instance().previousProductName(5).isEmpty());
}

TEST(VeradorezaQmlTypes, DisplayModeModelIsForItsPropertiesOnly)
{
    ui::sharp::PreSharpUiController::registerDisplayModeModelType();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import DisplayModeModel 1.0\nDisplayModeModel {}\n", QUrl("qrc:/test/Create.qml"));
    // A failed import would give null as well, so the error text is checked too: it shows that the
    // type was found and refused creation for the stated reason.
    EXPECT_EQ(component.create(), nullptr);
    EXPECT_TRUE(component.errorString().contains("Error: only for using DisplayModeModel properties"))
        << component.errorString().toStdString();
}

} // namespace
