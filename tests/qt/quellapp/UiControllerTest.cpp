// The noise-reduction application's configuration and its controller: the
// factory's controllers, and what the controller does when its correction
// controller is not the noise-reduction one.
#include "QuellConfig.h"
#include "QuellUiController.h"

#include "ControllerServices.h"

#include "corrections/VelCorrectionController.h"
#include "history/QuellHistoryCommandController.h"
#include "quell/CorrectionController.h"

#include <common/db/Controller.h>
#include <testsupport/LogCapture.h>
#include <testsupport/QtMessageCapture.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quellapp_test {
namespace {

using ui::common::ApplicationConfiguration;

// A single table checks the plain text answers; the type, the version's segment count, the beta
// flag and the former names follow separately because they are not strings.
TEST(QuellConfigTest, AnswersOfTheApplication)
{
    const auto config = quell::makeConfig();
    struct Case {
        const char* what;
        QString answer;
        const char* expected;
    };
    // The answers are taken when the table is built, before the first comparison. The version goes
    // in as text, so it passes through the same string comparison as the others.
    const Case cases[] = {
        {"appId", config->appId(), "Quell"},
        {"appDisplayName", config->appDisplayName(), "quellapp"},
        {"appShortName", config->appShortName(), "Quell"},
        {"displayName", config->displayName(), "quellapp"},
        {"displayShortName", config->displayShortName(), "Quell"},
        {"productVersion", config->productVersion().toString(), "3"},
        {"correctionModelPath", config->correctionModelPath(), ":/app/res/correctionModels/QuellGlobal.json"},
        {"logoIcon", config->logoIcon(), "qrc:/app/res/images/logo/Quell.svg"},
        {"splashBackground", config->splashBackground(),
         "qrc:/app/res/images/splash/splashscreen-background-quell.svg"},
        {"rightPanelURI", config->rightPanelURI(), "qrc:/multi_app/res/qml/VelRightPanel/quell/RightPanel.qml"},
        {"leftPanelURI", config->leftPanelURI(), "qrc:/multi_app/res/qml/VelLeftPanel/quell/LeftPanel.qml"},
        {"historyCategoriesPath", config->historyCategoriesPath(), ":/app/res/history/hdrLumo/HistoryCategories.json"},
        {"luminanceParamsPath", config->luminanceParamsPath(), ""},
        {"textureFolderName", config->textureFolderName(), ""},
        {"shadersFolderName", config->shadersFolderName(), ""},
        {"hdrMergeConfigPath", config->hdrMergeConfigPath(), ""},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong answer, each
    // named by its what.
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, QString::fromUtf8(c.expected)) << c.what;
    EXPECT_EQ(config->type(), ApplicationConfiguration::Quell);
    // One segment means a bare major number: 3 has one, while 3.0 would have two.
    EXPECT_EQ(config->productVersion().segmentCount(), 1);
    EXPECT_FALSE(config->isBeta());

    const auto& names = config->legacyProductNames();
    // Both calls must return the same map object, not an equal one built anew, so a reference kept
    // from one call matches the next.
    EXPECT_EQ(&names, &config->legacyProductNames());
    // The whole map is compared, so an extra or missing key fails too. Keys 1 and 2 share one name
    // on purpose of the check: only the keys have to be distinct.
    EXPECT_EQ(names, (std::map<int, QString>{
                         {0, "Quell 2"}, {1, "Quell 3"}, {2, "Quell 3"}, {3, "Vel 6 Quell"}, {4, "quellapp"}}));
}

// The controller over the factory given, with its protected operations open.
class ProbeController : public ui::QuellUiController {
public:
    using QuellUiController::applyCorrectionsForPasteCommand;
    using QuellUiController::onInputImageChanged;
    // Leaves the choice of factory to QuellUiController, which is what the tests of the default
    // controllers need.
    ProbeController(QSettings& store, const common::db::Controller& database) : QuellUiController(store, database) {}
    ProbeController(QSettings& store, const common::db::Controller& database,
                    std::shared_ptr<ui::UiController::UiControllerFactory> factory)
        : QuellUiController(store, database, std::move(factory))
    {
    }
    using ui::UiController::services;
};

class UiControllerTest : public ::testing::Test {
protected:
    UiControllerTest()
    {
        // Runs before any test calls make(), so the controller is built with the application type
        // already set.
        corrections_test::configureApplication(
            corrections_test::applicationOf(ApplicationConfiguration::ApplicationType::Quell));
    }
    ~UiControllerTest() override
    {
        // The controller is still null when a test ends before make(). Otherwise its tasks are
        // stopped while it and the database both exist.
        if (controller)
            controller->stopTasks();
        // The controller was built over a reference to the database, so it goes first.
        controller.reset();
        database.reset();
    }
    // A null factory selects the constructor without one. Call it once per test: a second call
    // would replace the database while the earlier controller still refers to it.
    void make(std::shared_ptr<ui::UiController::UiControllerFactory> factory)
    {
        database = std::make_unique<common::db::Controller>(folder.path(), folder.path());
        controller = factory ? std::make_unique<ProbeController>(store, *database, std::move(factory))
                             : std::make_unique<ProbeController>(store, *database);
    }

    // Declared before the settings, whose file path comes from it; destruction runs in reverse, so
    // the settings are closed before the folder is removed.
    QTemporaryDir folder;
    QSettings store{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    std::unique_ptr<common::db::Controller> database;
    std::unique_ptr<ProbeController> controller;
};

TEST_F(UiControllerTest, TheFactoryMakesTheNoiseReductionControllers)
{
    make(nullptr);
    // The cast looks at the object's real type and gives null for any other, so the base
    // controller would fail here.
    EXPECT_NE(dynamic_cast<ui::quell::CorrectionController*>(controller->services().corrections.get()), nullptr);
    EXPECT_NE(dynamic_cast<ui::history::QuellHistoryCommandController*>(controller->services().history.get()),
              nullptr);
}

TEST_F(UiControllerTest, AnotherCorrectionControllerIsReportedAndNotPastedInto)
{
    make(std::make_shared<ui::UiController::UiControllerFactory>());
    // The rest of the test means something only with a foreign correction controller, so it stops
    // here otherwise.
    ASSERT_EQ(dynamic_cast<ui::quell::CorrectionController*>(controller->services().corrections.get()), nullptr);
    const QString message = QStringLiteral("Cannot cast object to quell::CorrectionController");
    auto& corrections = *controller->services().corrections;
    const double before = corrections.getModelParameters(QStringLiteral("LocalAdjustmentsParamsContrast"))
                              .GetValueForKey("QuellContrastNoise")
                              .AsDouble();
    {
        // Each operation gets a capture in its own block, so the message from the paste cannot
        // satisfy the check on the image change.
        testsupport::QtMessageCapture messages;
        Orv::Dictionary pasted;
        // Half differs from any value but zero: 100 would become 50, so a paste that went through
        // shows in the comparison below.
        pasted.SetValueForKey("QuellContrastNoise", Orv::Value(before / 2));
        controller->applyCorrectionsForPasteCommand(pasted);
        EXPECT_TRUE(messages.contains(QtCriticalMsg, message));
    }
    // Read afresh from the controller, since the error message alone would not prove that the
    // parameter was left as it was.
    EXPECT_DOUBLE_EQ(corrections.getModelParameters(QStringLiteral("LocalAdjustmentsParamsContrast"))
                         .GetValueForKey("QuellContrastNoise")
                         .AsDouble(),
                     before);
    {
        testsupport::QtMessageCapture messages;
        controller->onInputImageChanged("{}", {});
        EXPECT_TRUE(messages.contains(QtCriticalMsg, message));
    }
}

TEST_F(UiControllerTest, AnImageWithoutStoredCorrectionsLoadsAProfileWithoutParsingNothing)
{
    make(nullptr);
    // Starts after the controller is built, so only what the image change logs is searched.
    testsupport::LogCapture log;
    controller->onInputImageChanged("", {});
    EXPECT_FALSE(log.containsText("Failed parsing json data"));
}

} // namespace
} // namespace quellapp_test
