// Display modes: the current row and its notifications, overlays toggled
// off back to the base mode chosen last, the engine's option, and the
// noise-reduction application's grey list.
#include "displayMode/DisplayModeModel.h"
#include "displayMode/OutSharpDisplayModeController.h"
#include "displayMode/PreSharpDisplayModeController.h"
#include "displayMode/QuellDisplayModeController.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace editors_test {
namespace {

using ui::customQmlTypes::DisplayModeModel;
namespace out_sharp = ui::out_sharp;
namespace quell = ui::quell;

// Reads one role down all rows as text, so that a whole list can be compared at once; numeric
// roles come out as strings such as "0".
QStringList column(const QAbstractItemModel& model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.index(row, 0).data(role).toString());
    return values;
}

TEST(DisplayModeModel, ChangesOfTheCurrentRowAreAnnounced)
{
    out_sharp::DisplayModeController controller;
    DisplayModeModel& model = *controller.model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(column(model, DisplayModeModel::ModeNameRole),
              (QStringList{"Sharpened Image", "Sharpening Soft Proof", "Effect Overlay", "Effect Mask"}));
    EXPECT_EQ(column(model, DisplayModeModel::LabelTextRole), (QStringList{"IMG", "SSP", "", ""}));
    EXPECT_EQ(model.index(3, 0).data(DisplayModeModel::ModeIconRole).toString(),
              "qrc:/multi_app/res/images/icons-toolbar/EffectMask.svg");
    EXPECT_EQ(model.roleNames().value(DisplayModeModel::TooltipTextRole), "tooltipText");

    QSignalSpy index(&model, &DisplayModeModel::currentIndexChanged);
    QSignalSpy mode(&controller, &out_sharp::DisplayModeController::currentModeChanged);
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    // Moving from row 0 to row 3 changes two tooltips, because the text depends on which row is
    // current. Hence two dataChanged signals, first for the row left and then for the row entered,
    // each limited to what changed.
    model.setCurrentMode(3);
    EXPECT_EQ(model.currentIndex(), 3);
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(mode.count(), 1);
    ASSERT_EQ(data.count(), 2);
    EXPECT_EQ(data.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(data.at(1).at(0).toModelIndex().row(), 3);
    EXPECT_EQ(data.at(1).at(2).value<QList<int>>(), QList<int>{DisplayModeModel::TooltipTextRole});
    EXPECT_EQ(model.index(3, 0).data(DisplayModeModel::TooltipTextRole).toString(), "Turn off Effect Mask");
    EXPECT_EQ(model.index(2, 0).data(DisplayModeModel::TooltipTextRole).toString(), "Turn on Effect Overlay");
    // Neither the mode already set nor a number without a row may move the selection or send a
    // signal.
    model.setCurrentMode(3);
    model.setCurrentMode(9);
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(data.count(), 2);

    const QVariantMap row = model.get(1);
    EXPECT_EQ(row.value("modeName").toString(), "Sharpening Soft Proof");
    EXPECT_EQ(row.value("mode").toInt(), 1);
    EXPECT_EQ(row.size(), 7);
    // Row 4 is past the end. The map still has all seven keys, with invalid values, so a caller
    // finds the same shape for any row.
    const QVariantMap none = model.get(4);
    EXPECT_EQ(none.size(), 7);
    EXPECT_FALSE(none.value("modeName").isValid());
}

// A mode is found by its number, not by the text of it.
TEST(DisplayModeModel, ModesAreMatchedExactly)
{
    // The order of the rows matters: 10 stands before 1, so a search for the text "1" that
    // accepted partial matches would stop at row 1. The exact match for mode 1 is row 2, and
    // currentIndex gives the row, not the mode.
    DisplayModeModel model({{{}, {}, "Zero", {}, {}, {}, 0, {}},
                            {{}, {}, "Ten", {}, {}, {}, 10, {}},
                            {{}, {}, "One", {}, {}, {}, 1, {}}});
    model.setCurrentMode(1);
    EXPECT_EQ(model.currentIndex(), 2);
    model.setCurrentMode(10);
    EXPECT_EQ(model.currentIndex(), 1);
}

TEST(DisplayModeController, AnOverlayIsToggledOffToTheLastBaseMode)
{
    out_sharp::DisplayModeController controller;
    // The sorted model holds only the overlays; the two base modes of this application are not in
    // it.
    EXPECT_EQ(column(*controller.sortedModel(), DisplayModeModel::ModeNameRole),
              (QStringList{"Effect Overlay", "Effect Mask"}));
    controller.setMode(out_sharp::DisplayModeController::SharpeningSoftProof);
    controller.setMode(out_sharp::DisplayModeController::OutputRazodivazEffectOverlay);
    // Entering overlay 2 leaves the way back at 1, the base mode set just before it.
    EXPECT_EQ(controller.restoreMode(), 1);
    controller.restore();
    EXPECT_EQ(controller.currentMode(), 1);

    // One overlay replaces the other; the way back is still the base mode.
    controller.setMode(3);
    // Going from overlay 3 to overlay 2 must not store 3 as the way back, or restoring would
    // switch on the other overlay.
    controller.setMode(2);
    EXPECT_EQ(controller.currentMode(), 2);
    controller.restore();
    EXPECT_EQ(controller.currentMode(), 1);

    // A reset leaves a base mode alone and an overlay for mode 0.
    controller.reset();
    EXPECT_EQ(controller.currentMode(), 1);
    controller.setMode(3);
    controller.reset();
    EXPECT_EQ(controller.currentMode(), 0);
    // The reset also moves the way back from 1 to 0, so a later restore cannot return to the soft
    // proof.
    EXPECT_EQ(controller.restoreMode(), 0);

    // An unknown mode keeps the row but becomes the way back.
    controller.setMode(8);
    EXPECT_EQ(controller.currentMode(), 0);
    EXPECT_EQ(controller.restoreMode(), 8);
}

TEST(DisplayModeController, TheSoftProofIsThePlainImageToTheEngine)
{
    out_sharp::DisplayModeController controller;
    struct Case {
        int mode;
        const char* option;
    };
    // Modes 0 and 1 share the option "RGB", as the engine draws the same picture for both; each
    // overlay has an option of its own.
    const Case cases[] = {{0, "RGB"},
                          {1, "RGB"},
                          {2, "OutputRazodivazEffectOverlay"},
                          {3, "OutputRazodivazEffectMask"}};
    for (const Case& c : cases) {
        controller.setMode(c.mode);
        const Orv::Dictionary parameters = controller.getEngineParameters();
        // The active flag is set for the plain image too, so the option alone tells the modes
        // apart.
        EXPECT_TRUE(parameters.GetValueForKey("DisplayModeActive").AsBool()) << c.mode;
        EXPECT_EQ(parameters.GetValueForKey("DisplayModeOption").AsString(), c.option) << c.mode;
    }
}

TEST(DisplayModeController, PreSharpeningHasTwoOverlays)
{
    ui::pre_sharp::DisplayModeController controller;
    EXPECT_EQ(column(*controller.model(), DisplayModeModel::ModeRole), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(controller.sortedModel()->rowCount(), 2);
    // No base mode was chosen before this overlay, so the way back is the initial mode 0.
    controller.setMode(2);
    controller.restore();
    EXPECT_EQ(controller.currentMode(), 0);
}

// The spies are built from the controller, so it has to be declared before them; it is then also
// destroyed after them.
class NoiseReduction : public ::testing::Test {
protected:
    quell::DisplayModeController controller;
    QSignalSpy modeChanges{&controller, &quell::DisplayModeController::currentModeChanged};
    QSignalSpy modelChanges{&controller, &quell::DisplayModeController::displayModeModelChanged};
};

TEST_F(NoiseReduction, TheGreyListFollowsSilently)
{
    EXPECT_EQ(controller.sortedModel()->rowCount(), 2);
    controller.setMode(quell::DisplayModeController::R);
    EXPECT_EQ(modeChanges.count(), 1);
    // The grey list has no row for the mode set above, so the current mode falls back to 0. Only
    // the change of model is announced: the count of mode changes stays at the 1 from setMode.
    controller.setIsGreyImage(true);
    EXPECT_EQ(controller.currentMode(), 0);
    EXPECT_EQ(column(*controller.model(), DisplayModeModel::ModeNameRole),
              (QStringList{"Grey", "Luminance", "Contrast Noise"}));
    EXPECT_EQ(controller.sortedModel()->rowCount(), 1);
    EXPECT_EQ(modelChanges.count(), 1);
    EXPECT_EQ(modeChanges.count(), 1);
    controller.setIsGreyImage(true);
    EXPECT_EQ(modelChanges.count(), 1);

    controller.setIsGreyImage(false);
    // Luminance is in both lists, so this time the switch keeps it as mode 5.
    controller.setMode(quell::DisplayModeController::Luminance);
    controller.setIsGreyImage(true);
    EXPECT_EQ(controller.currentMode(), 5);
    // In the grey state the grey list is the one in use and tells of its changes.
    modeChanges.clear();
    controller.setMode(quell::DisplayModeController::QuellContrastNoiseMask);
    EXPECT_EQ(controller.currentMode(), 6);
    EXPECT_EQ(modeChanges.count(), 1);
    // The mask chosen in the grey list is not carried over: leaving grey gives 5, the Luminance
    // set before entering it, and not 6.
    controller.setIsGreyImage(false);
    EXPECT_EQ(controller.currentMode(), 5);
}

TEST_F(NoiseReduction, AMaskIsToggledOffToTheLastBaseMode)
{
    controller.setMode(quell::DisplayModeController::Luminance);
    controller.setMode(quell::DisplayModeController::QuellContrastNoiseMask);
    EXPECT_EQ(controller.currentMode(), 6);
    controller.restore();
    EXPECT_EQ(controller.currentMode(), 5);

    // Resetting from an overlay goes to mode 0, although the last base mode was Luminance;
    // restore, tested above, would go back to 5.
    controller.setMode(quell::DisplayModeController::QuellColorNoiseMask);
    controller.reset();
    EXPECT_EQ(controller.currentMode(), 0);
    controller.setMode(quell::DisplayModeController::B);
    // Unlike restore, this goes to mode 0 whatever was set just before.
    controller.setDefaultMode();
    EXPECT_EQ(controller.currentMode(), 0);
}

} // namespace
} // namespace editors_test
