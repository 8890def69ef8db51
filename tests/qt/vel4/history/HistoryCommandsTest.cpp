// The command classes: what they apply on push, undo and redo, and the
// category, text and value their rows show.
#include "HistoryFixture.h"

#include <functional>

namespace history_test {
namespace {

using namespace ui::history;

// Runs the command classes against a history that uses DuvuroLumo's categories document. The two
// states differ in their "Step" mark, which lets a test read from appliedSteps() which of them a
// push, undo or redo applied. Rows are read through rowOf(), which pushes first, so each call also
// lengthens the history of the running test.
class Commands : public HistoryTest {
protected:
    Commands()
    {
        // The expected texts below, such as "000 Neutral" for id 15, come from this application's
        // document. Another application would change them.
        start(ApplicationConfiguration::DuvuroLumo);
    }
    // The row the command gets when it is pushed.
    CommandInfo rowOf(QUndoCommand* command)
    {
        // The push has to come first, since the row is built from the history's current command.
        history->pushCommand(command);
        return history->createCommandInfo(*history->getCurrentCommand(), true);
    }
    const Orv::Dictionary after = withStep({}, "after");
    const Orv::Dictionary before = withStep({}, "before");
};

// Pushing a command runs its redo at once. With the skip flag that first redo applies nothing, for
// a creator that has already made the change, and later undo and redo work as usual.
TEST_F(Commands, SkipFirstRedoLeavesTheFirstPushToTheCreator)
{
    history->pushOriginalImageCommand(corrections);
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        // Drops the states recorded by the starting commands or by the previous round, so the
        // checks see this command alone.
        corrections->applied.clear();
        history->pushCommand(new FilterParameterCommand("filmTypes", after, before, 0, corrections, history.get(),
                                                        HistoryCommandController::FILM_SENSITIVITY, skip));
        EXPECT_EQ(corrections->appliedSteps(), skip ? QStringList() : QStringList{"after"});
        history->undo();
        history->redo();
        // Without the skip the record is after, before, after, and mid(1) cuts off the entry made
        // by the push. With the skip it is just before, after, and mid(0) keeps both.
        EXPECT_EQ(corrections->appliedSteps().mid(skip ? 0 : 1), (QStringList{"before", "after"}));
    }
    // Equal ids stay two entries.
    EXPECT_EQ(rowIds(), (std::vector<unsigned>{18, 15, 24, 24}));
}

// A row takes category and text from the creator where the command uses them, and otherwise from
// the document by id. The value is a separate field, and it stays invalid for kinds that have
// none.
TEST_F(Commands, EveryKindShowsItsTextCategoryAndValue)
{
    using Make = std::function<QUndoCommand*()>;
    struct Case {
        const char* kind;
        Make make;
        unsigned id;
        QString name;
        QString category;
        QVariant value;
    };
    HistoryCommandController* h = history.get();
    const CorrectionControllerRef c = corrections;
    // The table holds functions rather than commands, so each command is created just before it is
    // pushed.
    const Case cases[] = {
        {"initial state", [&] { return new InitialStateCommand(c, after, h); }, 15, "000 Neutral", "INITIAL STATE", {}},
        {"original image", [&] { return new OriginalImageCommand(c, h); }, 18, "Original Image",
         "ORIGINAL_IMAGE_CATEGORY", {}},
        {"HDR start", [&] { return new InitialHDRStateCommand(c, after, h, HistoryCommandController::LAST_EDIT); }, 36,
         "Last Edit Applied", "INITIAL STATE", {}},
        {"last edit", [&] { return new LastEditCommand(c, after, before, h); }, 36, "Last Edit Applied",
         "INITIAL STATE", {}},
        {"restored", [&] { return new RestoredStateCommand(c, after, h); }, 46, "Restored state", "PRESET", {}},
        {"vignette centre", [&] { return new FilterVignetteCenterCommand(h, c, after, before); }, 31,
         "Set Vignette center", "FINISHING ADJUSTMENTS", {}},
        {"reset",
         [&] { return new FilterResetCommand(after, before, c, h, HistoryCommandController::COLOR_FILTER_RESET); }, 21,
         "Reset", "COLOR FILTER", {}},
        {"parameter preset",
         [&] {
             // "Red" becomes the value; the row's text "Filter" belongs to the id.
             return new ParamPresetCommand("Red", after, before, c, h, HistoryCommandController::COLOR_FILTER_PRESET);
         },
         20, "Filter", "COLOR FILTER", QString("Red")},
        {"preset", [&] { return new PresetCommand("Warm\nTones", {"Toning"}, after, before, c, h); }, 16, "Warm Tones",
         "PRESET", {}},
        {"enable", [&] {
             // For this id the given name does not reach the row; the switch shows only as the
             // value "Activated".
             return new FilterEnableCommand("Ignored", true, HistoryCommandController::COLOR_FILTER_ENABLE, h, c, after,
                                            before);
         },
         50, "Filter State", "COLOR FILTER", QString("Activated")},
        {"dynamic filter switch", [&] {
             // For DYNAMIC_FILTER_ENABLE the given name becomes the category and the text stays
             // empty, unlike the case above.
             return new FilterEnableCommand("Sky filter", false, HistoryCommandController::DYNAMIC_FILTER_ENABLE, h, c,
                                            after, before);
         },
         10002, "", "SKY FILTER", QString("Deactivated")},
        {"string parameter without name", [&] {
             // An empty name falls back to the category of the id, and the string itself is the
             // value, not the text.
             return new StringParameterCommand("", "Kodak", after, before, c, h,
                                               HistoryCommandController::FILM_TYPES_PRESET);
         },
         23, "", "FILM TYPES", QString("Kodak")},
        {"film type texture", [&] {
             // The text is built from the group, the label for the selector's key and the chosen
             // item: "Film", "Film Type" for "filmTypePresets", then "Kodak 400". The first
             // argument overrides the category of id 37.
             return new TextureSelectorCommand("Analog grain", "filmTypePresets", after, before, c, h, "Kodak 400",
                                               "Film", HistoryCommandController::GRAIN_TYPE);
         },
         37, "Film: Film Type Kodak 400", "ANALOG GRAIN", {}},
        {"leak texture", [&] {
             // Same id as above but with no category given, so the document's one is shown.
             return new TextureSelectorCommand("", "LeakCombo", after, before, c, h, "Warm", "Light",
                                               HistoryCommandController::GRAIN_TYPE);
         },
         37, "Light: Leak Warm", "FILM GRAIN (BRANDED)", {}},
        {"border texture", [&] {
             return new TextureSelectorCommand("Edges", "BorderTypeCombo", after, before, c, h, "Rough", "Border",
                                               HistoryCommandController::BORDER_TYPE);
         },
         33, "Border: Plate Rough", "EDGES", {}},
        {"unknown texture", [&] {
             // A selector key without a label of its own appears in the text unchanged.
             return new TextureSelectorCommand("Edges", "GlowCombo", after, before, c, h, "Soft", "Glow",
                                               HistoryCommandController::BORDER_TYPE);
         },
         33, "Glow: GlowCombo Soft", "EDGES", {}},
        {"plain, own texts", [&] {
             // NONE is -1, which the row's unsigned id holds as 4294967295. The line break in the
             // text becomes a space, so the row stays on one line.
             return new HistoryCommandBase(HistoryCommandController::NONE, h, c, after, before, "mixed Case",
                                           "two\nlines", false);
         },
         4294967295u, "two lines", "MIXED CASE", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        const CommandInfo row = rowOf(k.make());
        EXPECT_EQ(row.id, k.id);
        EXPECT_EQ(row.name, k.name);
        EXPECT_EQ(row.category, k.category);
        EXPECT_EQ(row.value, k.value);
        // Checked apart from the comparison, so that "no value" is not mistaken for an empty one.
        EXPECT_EQ(row.value.isValid(), k.value.isValid());
    }
    // A looked-up category is kept as written; only the row upper-cases it.
    history->pushCommand(new OriginalImageCommand(c, h));
    // The cast is to a reference, so a current command of another class throws std::bad_cast
    // instead of giving null.
    EXPECT_EQ(dynamic_cast<const HistoryCommandBase&>(*history->getCurrentCommand()).getCategory(),
              "original_image_category");
}

TEST_F(Commands, StatesOfTheStartingCommands)
{
    // Each pair names the step applied by the push and the step applied by undo. An empty name
    // means that a state without a step was applied, not that nothing was.
    const std::pair<HistoryCommandBase*, std::pair<const char*, const char*>> cases[] = {
        {new InitialStateCommand(corrections, after, history.get()), {"after", ""}},
        {new OriginalImageCommand(corrections, history.get()), {"", ""}},
        {new InitialHDRStateCommand(corrections, after, history.get(), HistoryCommandController::MIDDLE_EXPOSURE),
         {"after", "after"}},
        {new RestoredStateCommand(corrections, after, history.get()), {"after", ""}},
    };
    for (const auto& [command, states] : cases) {
        SCOPED_TRACE(command->id());
        corrections->applied.clear();
        history->pushCommand(command);
        command->undo(); // what undo would apply, without moving the stack
        EXPECT_EQ(corrections->appliedSteps(), (QStringList{states.first, states.second}));
        // Making one side a std::string compares the texts rather than the pointers. The original
        // image and the HDR start have the same state on both sides, so they count as no change.
        EXPECT_EQ(command->changesState(), std::string(states.first) != states.second);
    }
}

TEST_F(Commands, ParameterRowsShowTheModelsValueNow)
{
    struct Case {
        int row; // 1: the slider shown with one decimal
        double value;
        const char* shown;
    };
    VelCorrectionModel* sliders = corrections->findCorrectionModel("filmTypes");
    // The loop dereferences this pointer, so the test has to stop here if the model is not found.
    ASSERT_NE(sliders, nullptr);
    // Halves round away from zero: 2.5 shows as 3 and -2.5 as -3 on the slider without decimals.
    // There -0.4 shows as 0 with no minus sign, while row 1 keeps one decimal and turns 12.46 into
    // 12.5.
    for (const Case& c : {Case{0, 2.5, "3 %"}, Case{0, -2.5, "-3 %"}, Case{1, 2.5, "2.5 %"}, Case{0, -0.4, "0 %"},
                          Case{1, 12.46, "12.5 %"}}) {
        SCOPED_TRACE(c.shown);
        auto* command = new FilterParameterCommand("filmTypes", after, before, c.row, corrections, history.get(),
                                                   HistoryCommandController::FILM_SENSITIVITY, true);
        history->pushCommand(command);
        // The action text of the id, then the parameter's name with its white space simplified.
        EXPECT_EQ(command->displayText(), "Film Sensitivity Red sensitivity");
        // The model changes after the command was pushed, so value() has to read the model on
        // every call and not keep a number from construction.
        sliders->setFloatData(c.row, c.value);
        EXPECT_EQ(command->value().toString(), c.shown);
    }
    // An id without action text gives the name alone.
    FilterParameterCommand plain("filmTypes", after, before, 0, corrections, history.get(),
                                 HistoryCommandController::FILTER_PARAM, true);
    EXPECT_EQ(plain.displayText(), "Red sensitivity");

    // Gives up the fixture's reference to the controller. Commands must not keep it alive
    // themselves, and value() has to cope with its absence by returning "error". The sliders
    // pointer must not be used after this.
    corrections.reset();
    EXPECT_EQ(plain.value().toString(), "error");
}

TEST_F(Commands, PendingCommandsTakeNewStatesAndValues)
{
    // Both states start out equal, so the command changes nothing until setDictionary() replaces
    // its after-state; the before-state stays as it was.
    StringParameterCommand pending("Film", "Kodak", before, before, corrections, history.get(),
                                   HistoryCommandController::FILM_TYPES_PRESET);
    EXPECT_FALSE(pending.changesState());
    pending.setDictionary(after);
    pending.setValue(400);
    EXPECT_TRUE(pending.changesState());
    EXPECT_EQ(pending.value().toString(), "400");
    EXPECT_EQ(pending.getAfterState(), after);
    // getAfterState() returns the dictionary as it was set, while getStateDictionary() returns it
    // converted to engine parameters.
    EXPECT_EQ(pending.getStateDictionary(), corrections->convertToEngineParameters(after));

    // Differs unless category, text and after-state all agree.
    StringParameterCommand same("Film", "Ilford", before, after, corrections, history.get(),
                                HistoryCommandController::FILM_TYPES_PRESET);
    StringParameterCommand otherText("Grain", "Kodak", after, before, corrections, history.get(),
                                     HistoryCommandController::FILM_TYPES_PRESET);
    StringParameterCommand otherState("Film", "Kodak", before, before, corrections, history.get(),
                                      HistoryCommandController::FILM_TYPES_PRESET);
    // Now only the value, "Ilford" against 400, and the before-state still differ from the pending
    // command, and neither counts as a difference.
    same.setDictionary(after);
    EXPECT_FALSE(pending.differsFrom(same));
    EXPECT_TRUE(pending.differsFrom(otherText));
    // Here the text agrees and the after-state alone makes the difference.
    EXPECT_TRUE(pending.differsFrom(otherState));

    // The list given by the creator is kept as it is, apart from the category "PRESET" that a
    // preset's row shows.
    PresetCommand lastEdit("Yesterday", {"LastEdit"}, after, before, corrections, history.get());
    EXPECT_EQ(lastEdit.getCategories(), QStringList{"LastEdit"});
}

} // namespace
} // namespace history_test
