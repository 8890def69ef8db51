// The undo step of the switch between classic and advanced local
// adjustments, as the correction controller records it.
#include "PresetsControllerFixture.h"

#include "corrections/UMaskModeHistoryCommand.h"

#include "../corrections/EnglishCatalogue.h"

namespace presets_test {
namespace {

using ui::history::HistoryCommandController;
using ui::history::UMaskModeHistoryCommand;

class MaskModeCommand : public PresetsControllerFixture {};

TEST_F(MaskModeCommand, TheSwitchIsOneStepThatUndoTakesBack)
{
    corrections_test::EnglishCatalogue english;
    // The counts below rest on New being in force at the start: the first call then asks for the
    // type already set, and the two later calls are real changes.
    ASSERT_EQ(correction->getLaType(), VelCorrectionController::New);
    // Steps are counted from here, so whatever the fixture has already recorded does not matter.
    const int steps = undoCount();
    correction->setLaTypeWithHistory(VelCorrectionController::New, false);
    EXPECT_EQ(undoCount(), steps) << "the type in force records nothing";

    // Emptied so that the check after the two switches sees only what they applied themselves.
    correction->applied.clear();
    correction->setLaTypeWithHistory(VelCorrectionController::Old, false);
    correction->setLaTypeWithHistory(VelCorrectionController::New, false);
    ASSERT_EQ(undoCount(), steps + 2);
    EXPECT_TRUE(correction->applied.empty()) << "the push applies nothing: the switch is in effect";
    const auto* last = dynamic_cast<const UMaskModeHistoryCommand*>(top());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->id(), HistoryCommandController::U_MASK_MODE);
    EXPECT_EQ(last->value().toString(), "New");
    // Stack indexes start at zero: with undoCount() at 2 the switch to New is command 1 and the
    // switch to Old before it is command 0.
    const auto* first = dynamic_cast<const UMaskModeHistoryCommand*>(
        history()->getCurrentStackInfo().stack->command(undoCount() - 2));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value().toString(), "Old");

    // Undoing the switch to New must put back what the switch to Old left, so the applied state is
    // compared with the after state of the earlier command. Redo then applies the command's own
    // after state.
    history()->undo();
    ASSERT_EQ(correction->applied.size(), 1u);
    EXPECT_EQ(correction->applied.back(), first->getAfterState());
    EXPECT_EQ(app.services->settings->value("uMaskMode").toInt(), int(VelCorrectionController::New))
        << "undo keeps the stored choice";
    history()->redo();
    ASSERT_EQ(correction->applied.size(), 2u);
    EXPECT_EQ(correction->applied.back(), last->getAfterState());
}

TEST_F(MaskModeCommand, WithoutItsControllerUndoAndRedoDoNothing)
{
    // The command is built by hand with an empty weak pointer and never pushed, so redo and undo
    // are called on it directly and find no controller to lock.
    auto command = std::make_unique<UMaskModeHistoryCommand>(
        HistoryCommandController::U_MASK_MODE, history().get(), std::weak_ptr<VelCorrectionController>(),
        Orv::Dictionary(), Orv::Dictionary(), VelCorrectionController::Old);
    correction->applied.clear();
    command->redo();
    command->undo();
    // The value comes from the type given to the constructor and so needs no controller.
    EXPECT_EQ(command->value().toString(), "Old");
    EXPECT_TRUE(correction->applied.empty());
}

} // namespace
} // namespace presets_test
