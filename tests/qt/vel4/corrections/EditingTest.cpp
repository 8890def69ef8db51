// Edits through the correction controller of the HDR application and the
// undo steps they leave: a slider drag, previews of a drop-down, switches,
// resets, the vignette's centre and the point selector.
#include "ApplicationFixture.h"

#include "filter/VelCorrectionPresetsModel.h"
#include "filter/pointSelector/PointSelectorController.h"
#include "filter/vignette/VignetteController.h"
#include "history/HistoryCommands.h"

#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include <QJsonObject>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace corrections_test {
namespace {

using ui::history::HistoryCommandController;

// Each test gets an HDRLumo application with its own services and one controller, and a history
// whose row 0 is the original image. The members are released in reverse order, so this reference
// to the controller goes while the fixture and its services still exist; keep that order when
// adding members.
class Editing : public ::testing::Test {
protected:
    Editing() : fixture(applicationOf(ApplicationType::HDRLumo))
    {
        controller = fixture.makeController();
        // The row that undo comes back to.
        fixture.services->history->pushOriginalImageCommand(controller);
    }
    // Runs before the members are destroyed, so a popup left open by a failed check does not
    // outlive the controller that asked for it.
    ~Editing() override { testsupport::closeAllPopups(); }

    // Collects the ids of the recorded steps from oldest to newest. Index 0 is skipped because it
    // holds the original image, and a missing stack gives an empty list. QUndoStack::count()
    // includes undone commands, so a step that was undone is still listed until a new one replaces
    // it.
    QStringList rows() const
    {
        QStringList ids;
        const QUndoStack* stack = fixture.services->history->getCurrentStackInfo().stack.get();
        for (int index = 1; stack && index < stack->count(); ++index)
            ids.append(QString::number(stack->command(index)->id()));
        return ids;
    }
    // Reads through the item model, the way a view would, so it sees what was really stored and
    // not what was passed to the controller. The model name must exist, since the pointer is used
    // unchecked.
    double value(const char* model, int row) const
    {
        VelCorrectionModel* m = controller->findCorrectionModel(model);
        return m->data(m->index(row, 0), VelCorrectionModel::CurrentValue).toDouble();
    }
    static QString id(int commandId) { return QString::number(commandId); }

    ApplicationFixture fixture;
    std::shared_ptr<VelCorrectionController> controller;
};

// A change of 0.0009 is dropped while one of 0.001 is written, so the limit lies between the two.
// The stack stays empty at the end because setValue() by itself records no step; a command has to
// be opened and stored around it.
TEST_F(Editing, SetValueIgnoresChangesBelowTheThreshold)
{
    const double start = value("Tonality", 0);
    struct Case {
        double delta;
        bool written;
    };
    for (const Case c : {Case{0.0009, false}, Case{0.001, true}}) {
        SCOPED_TRACE(c.delta);
        controller->setValue(0, start + c.delta, "Tonality");
        EXPECT_EQ(value("Tonality", 0) != start, c.written);
        // Back to the start for the next case. After the written case this is again a move of
        // 0.001, just large enough to be accepted.
        controller->setValue(0, start, "Tonality");
    }
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(Editing, ASliderDragIsOneStepFromPressToRelease)
{
    const double start = value("Tonality", 0);
    // The command has to be opened before the first setValue(), since undo returns to the value
    // found at this moment. The values 1 and 2 that follow are passed over: undo goes straight
    // from 3 to the start, and redo straight back to 3.
    controller->createParameterHistoryCommand(0, "Tonality", HistoryCommandController::FILTER_PARAM, true);
    for (double v : {1.0, 2.0, 3.0})
        controller->setValue(0, v, "Tonality");
    controller->storeHistoryCommand();
    EXPECT_EQ(rows(), QStringList{id(HistoryCommandController::FILTER_PARAM)});
    EXPECT_DOUBLE_EQ(value("Tonality", 0), 3.0);
    fixture.services->history->undo();
    EXPECT_DOUBLE_EQ(value("Tonality", 0), start);
    fixture.services->history->redo();
    EXPECT_DOUBLE_EQ(value("Tonality", 0), 3.0);

    // The command was used up by the first store. Storing again with none pending logs a critical
    // message and leaves the stack at its one step.
    testsupport::QtMessageCapture messages;
    controller->storeHistoryCommand();
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Imposible to store empty command!"));
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(Editing, PreviewsOfADropDownRestoreOrCommitAsOneStep)
{
    VelCorrectionPresetsModel* presets = controller->findPresetModel("vignettePreset");
    ASSERT_NE(presets, nullptr);
    // The test uses the indices 1 and 2, so fewer than three entries would make it meaningless.
    ASSERT_GE(presets->rowCount(), 3);
    // The whole parameter set is kept, so the comparison after the hover also catches a parameter
    // that the presets change and the restore forgets.
    const Orv::Dictionary before = controller->getModelParameters("Vignette");

    // Hovering over entries and leaving: nothing recorded, the state back.
    for (int idx : {1, 2, 1})
        controller->applyParametersPreset(idx, "vignettePreset", HistoryCommandController::PARAM_PRESET, true);
    EXPECT_EQ(presets->selectedIndex(), 1);
    controller->restoreCachedParametersPreset();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(controller->getModelParameters("Vignette") == before);

    // Hovering, then picking: one preset step from before the hover, after
    // the switch of the group it turned on.
    const bool finishingWasOn = controller->getCorrectionEnabled("Finishing");
    controller->applyParametersPreset(1, "vignettePreset", HistoryCommandController::PARAM_PRESET, true);
    // With the last argument false the preset is committed. The state cached by the preview of
    // entry 1 serves as the step's starting point, so entry 1 never appears as a step.
    controller->applyParametersPreset(2, "vignettePreset", HistoryCommandController::PARAM_PRESET, false);
    QStringList expected{id(HistoryCommandController::PARAM_PRESET)};
    if (!finishingWasOn)
        expected.prepend(id(HistoryCommandController::FINISHING_ENABLE));
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(presets->selectedIndex(), 2);
    EXPECT_TRUE(controller->getCorrectionEnabled("Finishing"));
    fixture.services->history->undo();
    EXPECT_EQ(presets->selectedIndex(), finishingWasOn ? 0 : 2);

    // The commit ended the preview, so there is no cached state left and the restore only warns.
    // Index -1 is accepted as a selection of no entry.
    testsupport::QtMessageCapture messages;
    controller->restoreCachedParametersPreset();
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Unable to restore previous state"));
    controller->applyParametersPreset(-1, "vignettePreset");
    EXPECT_EQ(presets->selectedIndex(), -1);
    EXPECT_EQ(rows().size(), expected.size());
}

TEST_F(Editing, SwitchesAreRecordedAtOnceOrWithTheNextStep)
{
    // Whether this adds a step depends on the switch's shipped state, so the count is taken
    // afterwards and the later checks are relative to it.
    controller->setCorrectionEnabled(false, "Finishing");
    const int recorded = rows().size();
    // With true the switch is made but its step stays pending, so the row count does not move
    // until storeHistoryCommand(). This lets a following edit share the step.
    controller->enableFilterIfDisabled("Finishing", true);
    EXPECT_TRUE(controller->hasPendingHistoryCommand());
    EXPECT_EQ(rows().size(), recorded);
    controller->storeHistoryCommand();
    EXPECT_EQ(rows().last(), id(HistoryCommandController::FINISHING_ENABLE));
    // The group is already on, so this call changes and records nothing.
    controller->enableFilterIfDisabled("Finishing");
    EXPECT_EQ(rows().size(), recorded + 1);

    // An empty name and an unknown one are each refused with a warning of their own, and neither
    // leaves a step.
    testsupport::QtMessageCapture messages;
    controller->enableFilterIfDisabled("");
    controller->setCorrectionEnabled(true, "NoSuchModel");
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Empty modelName provided to enableFilterIfDisabled"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Wrong modelName provided to setEnableValue:"));
    EXPECT_EQ(rows().size(), recorded + 1);
}

// What a view hands over is no number, or an infinite one: nothing is
// stored, rendered or recorded.
TEST_F(Editing, ValuesThatAreNotFiniteAreRefused)
{
    VelCorrectionModel* tonality = controller->findCorrectionModel("Tonality");
    const double start = value("Tonality", 0);
    const QString parameter = tonality->data(tonality->index(0, 0), VelCorrectionModel::Name).toString();
    testsupport::QtMessageCapture messages;
    // Each value is tried on four ways in: three controller methods and the model's own
    // setFloatData(), which bypasses the controller. The cast to float keeps NaN and the
    // infinities as they are, so the third call still meets a value that is not finite.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(bad);
        controller->setValue(0, bad, "Tonality");
        controller->setValueByParameterName(parameter, bad, "Tonality");
        controller->addParameterHistoryCommand(0, static_cast<float>(bad), "Tonality");
        tonality->setFloatData(0, bad);
        EXPECT_DOUBLE_EQ(value("Tonality", 0), start);
    }
    EXPECT_TRUE(rows().isEmpty());
    // Only the controller's methods are expected to name themselves in the warning; for the model
    // the unchanged value is the proof.
    for (const char* receiver : {"setValue", "setValueByParameterName", "addParameterHistoryCommand"})
        EXPECT_TRUE(messages.contains(QtWarningMsg, QString::fromLatin1(receiver) + " refused the value")) << receiver;
}

TEST_F(Editing, ResetsKeepTheSwitchAndAreOneStepEvenForAnUnknownName)
{
    // Not recorded, so the reset is the only step. Undo must come back to this 3.0 and not to the
    // default.
    controller->setValue(0, 3.0, "Tonality");
    controller->resetModels({"Tonality", "NoSuchName"});
    EXPECT_DOUBLE_EQ(value("Tonality", 0), controller->findCorrectionModel("Tonality")
                                                ->data(controller->findCorrectionModel("Tonality")->index(0, 0),
                                                       VelCorrectionModel::DefaultValue)
                                                .toDouble());
    EXPECT_EQ(rows(), QStringList{id(HistoryCommandController::FILTER_RESET)});
    fixture.services->history->undo();
    EXPECT_DOUBLE_EQ(value("Tonality", 0), 3.0);
}

TEST_F(Editing, ThePluginNameIsTheFirstActivationKeyAndEmptyWithoutOne)
{
    EXPECT_EQ(controller->getPluginName(), "HDRLumoToneMappingActive");
    QJsonObject model = shippedCorrectionModel(applicationOf(ApplicationType::HDRLumo)).object();
    model.remove("activateKey");
    const auto keyless = fixture.makeController(QJsonDocument(model));
    // Capturing starts after the controller is made, so the warning has to come from
    // getPluginName() itself.
    testsupport::QtMessageCapture messages;
    EXPECT_EQ(keyless->getPluginName(), "");
    EXPECT_TRUE(messages.contains(QtWarningMsg, "No activation key"));
}

TEST_F(Editing, TheVignetteCentreMovesAsOneStep)
{
    ui::VignetteController* vignette = controller->getVignetteController();
    ASSERT_NE(vignette, nullptr);
    QSignalSpy mode(vignette, &ui::VignetteController::isPlacingVignetteCenterEnabledChanged);
    vignette->enablePlacingVignetteCenterMode();
    // Arming a mode that is already armed is no change and must not signal again.
    vignette->enablePlacingVignetteCenterMode();
    EXPECT_EQ(mode.count(), 1);

    QSignalSpy moved(vignette, &ui::VignetteController::vignetteCenterChanged);
    // The centre it already has: no signal and no step.
    vignette->setVignetteCenter({value("VignettePosition", 0), value("VignettePosition", 1)});
    EXPECT_EQ(moved.count(), 0);
    EXPECT_TRUE(rows().isEmpty());

    const double x = value("VignettePosition", 0);
    vignette->setVignetteCenter({0.25, 0.75});
    EXPECT_EQ(moved.count(), 1);
    EXPECT_NEAR(value("VignettePosition", 0), 0.25, 1e-6);
    EXPECT_NEAR(value("VignettePosition", 1), 0.75, 1e-6);
    EXPECT_EQ(rows().last(), id(HistoryCommandController::FILTER_VIGNETTE_CENTER));
    fixture.services->history->undo();
    EXPECT_NEAR(value("VignettePosition", 0), x, 1e-6);
}

TEST_F(Editing, ChangingTheLocalAdjustmentsTypeAsksFirst)
{
    controller->setLaType(controller->getLaType());
    EXPECT_EQ(testsupport::shownPopup(), nullptr);

    // Derived from the current type, so the test holds whichever type is the default.
    const auto other = controller->getLaType() == VelCorrectionController::New ? VelCorrectionController::Old
                                                                               : VelCorrectionController::New;
    controller->setLaType(other);
    const ui::velControls::PopupContent* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(testsupport::buttonTexts(*popup), (QStringList{"OK", "Cancel"}));
    // The answer is the button's position in the list above: 1 is Cancel, which keeps the type,
    // and 0 is OK, which switches it, records a step and saves the type as an integer.
    testsupport::answerPopup(1);
    EXPECT_NE(controller->getLaType(), other);

    controller->setLaType(other);
    testsupport::answerPopup(0);
    EXPECT_EQ(controller->getLaType(), other);
    EXPECT_EQ(rows().last(), id(HistoryCommandController::U_MASK_MODE));
    EXPECT_EQ(fixture.services->settings->value("uMaskMode", -1).toInt(), static_cast<int>(other));
}

// The two signals are independent. Arming again under the same name sends neither, a new name
// while armed sends only the caller's signal, and disarming keeps the last name.
TEST(PointSelector, ArmingAndEndingTellOnlyOfChanges)
{
    ui::PointSelectorController selector;
    QSignalSpy enabled(&selector, &ui::PointSelectorController::isSelectEnabledChanged);
    QSignalSpy caller(&selector, &ui::PointSelectorController::callerObjectNameChanged);
    selector.disableSelect();
    EXPECT_EQ(enabled.count(), 0);
    selector.enableSelect("centre");
    selector.enableSelect("centre");
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_EQ(caller.count(), 1);
    selector.enableSelect("other");
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_EQ(caller.count(), 2);
    selector.disableSelect();
    EXPECT_FALSE(selector.isSelectEnabled());
    EXPECT_EQ(selector.callerObjectName(), "other");
}

} // namespace
} // namespace corrections_test
