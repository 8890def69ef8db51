// The colour-filter application's configuration and its controller factory.
#include "ControllerFixture.h"

#include "ColorApplication.h"

#include <gtest/gtest.h>

namespace colorlumo_test {
namespace {

using ui::common::ApplicationConfiguration;

TEST(ConfigTest, AnswersOfTheApplication)
{
    const auto config = color::makeConfig();
    // The answer is kept as a QString because the getters run while the table is built; what names
    // the row when a comparison fails.
    struct Case {
        const char* what;
        QString answer;
        const char* expected;
    };
    const Case cases[] = {
        {"appId", config->appId(), "ColorLumo"},
        {"appDisplayName", config->appDisplayName(), "colorlumo"},
        {"appShortName", config->appShortName(), "Color Lumo"},
        {"displayName", config->displayName(), "colorlumo"},
        {"displayShortName", config->displayShortName(), "Color Lumo"},
        {"productVersion", config->productVersion().toString(), "5"},
        {"correctionModelPath", config->correctionModelPath(), ":/app/res/correctionModels/ColorLumoGlobal.json"},
        {"logoIcon", config->logoIcon(), "qrc:/app/res/images/logo/Color Lumo.svg"},
        {"splashBackground", config->splashBackground(),
         "qrc:/app/res/images/splash/splashscreen-background-color-lumo.svg"},
        {"rightPanelURI", config->rightPanelURI(), "qrc:/app/res/qml/VelRightPanel/colorLumo/RightPanel.qml"},
        {"leftPanelURI", config->leftPanelURI(), "qrc:/app/res/qml/VelLeftPanel/colorLumo/LeftPanel.qml"},
        {"historyCategoriesPath", config->historyCategoriesPath(), ":/app/res/history/colorLumo/HistoryCategories.json"},
        {"luminanceParamsPath", config->luminanceParamsPath(), ""},
        {"textureFolderName", config->textureFolderName(), "VelLumo"},
        {"shadersFolderName", config->shadersFolderName(), "Shaders"},
        {"hdrMergeConfigPath", config->hdrMergeConfigPath(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, QString::fromUtf8(c.expected)) << c.what;
    EXPECT_EQ(config->type(), ApplicationConfiguration::ColorLumo);
    EXPECT_FALSE(config->isBeta());

    const auto& names = config->legacyProductNames();
    // Equal addresses show that both calls hand out one stored map, so the reference in names does
    // not depend on a map made for a single call.
    EXPECT_EQ(&names, &config->legacyProductNames());
    // Keys 1 and 2 share a name, so a name alone does not lead back to one key.
    EXPECT_EQ(names, (std::map<int, QString>{{0, "Color Lumo Pro 4"}, {1, "Color Lumo Pro 5"}, {2, "Color Lumo Pro 5"},
                                            {3, "Vel 6 Color Lumo"}, {4, "colorlumo"}}));
    // Ties the last entry to the current display name: a rename has to change both.
    EXPECT_EQ(names.at(4), config->appDisplayName());
}

// Uses the fixture for its engine and services. The controller made here stands beside the
// fixture's own and shares them.
class FactoryTest : public ControllerTest {};

TEST_F(FactoryTest, TheCorrectionControllerIsTheColourFiltersOwn)
{
    color::UiControllerFactory factory;
    ui::UiServices parts;
    // Zoom, navigator, settings and notifications are passed as plain addresses of objects the
    // fixture provides. The made controller is local to the test, so it is released before the
    // fixture takes them down.
    parts.engine = engine;
    parts.zoom = &zoom();
    parts.navigator = navigator.get();
    parts.history = services->history;
    parts.progressBar = services->progressPopup;
    parts.statistics = services->statistics;
    parts.settings = services->settings.get();
    parts.categories = services->categories;
    parts.notifications = &services->notifications;
    const auto made =
        factory.createCorrectionController(corrections_test::shippedCorrectionModel(application), parts);
    // A null result fails here too, since casting null gives null. The assertion has to stop the
    // test because the next lines dereference made.
    ASSERT_NE(dynamic_cast<ui::color::CorrectionController*>(made.get()), nullptr);
    // Comes before the two getters, the same order as in the fixture's constructor.
    made->initSubControllers();
    EXPECT_NE(dynamic_cast<ui::color::LocalAdjustmentsController*>(made->getClassicLocalAdjustments().get()), nullptr);
    EXPECT_NE(dynamic_cast<ui::color::LocalAdjustmentsController*>(made->getNewLocalAdjustments().get()), nullptr);
    // The two casts would also pass if one controller served both roles, so their difference is
    // checked separately.
    EXPECT_FALSE(made->getClassicLocalAdjustments() == made->getNewLocalAdjustments());
}

} // namespace
} // namespace colorlumo_test
