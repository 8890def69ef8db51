// Undo stacks and the history list: rows and their activity through push,
// undo, redo and the row jumps, the comparison render, the stacks of several
// images, the stack limit and commands whose correction controller is gone.
#include "HistoryFixture.h"

#include <QSignalSpy>
#include <functional>

namespace history_test {
namespace {

using Type = ApplicationConfiguration::ApplicationType;

// A new controller already has one stack, so the queries work before any image is pushed. The
// empty stack reports index 500, which cannot be a real row: the limit test below ends with 500
// rows, the last of them at index 499.
TEST_F(HistoryTest, NewControllerHasOneEmptyStackAndIgnoresUndoAndRedo)
{
    start(ApplicationConfiguration::ColorLumo);
    EXPECT_EQ(history->property("currentIndex").toUInt(), 500u);
    EXPECT_EQ(history->property("comparisonIndex").toUInt(), 1u);
    EXPECT_FALSE(history->property("isUndoPossible").toBool());
    EXPECT_FALSE(history->property("isRedoPossible").toBool());
    EXPECT_FALSE(history->hasUnsavedChanges());
    EXPECT_EQ(history->getCurrentCommand(), nullptr);
    EXPECT_EQ(history->getCleanStackIndexes(), std::vector<std::size_t>{0});

    // The spy starts here and covers the three calls below. On an empty stack each must leave
    // index, list and corrections untouched; the plain undo and redo also log a warning.
    QSignalSpy moves(history.get(), &HistoryCommandController::currentIndexChanged);
    history->undo();
    history->redo();
    history->undoGroup(0);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Nothing to undo"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Nothing to redo"));
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(corrections->applied.empty());
}

// ColorLumo gets one row and renders the input image at once. DuvuroLumo gets a second row, which
// is then the current and the comparison row, and asks the corrections for a change instead of
// rendering.
TEST_F(HistoryTest, FirstRowsOfAnImageDependOnTheApplication)
{
    struct Case {
        Type type;
        QStringList rows;
        unsigned current;
        unsigned comparison;
        std::size_t renders;
        std::size_t requests;
    };
    for (const Case& c : {Case{ApplicationConfiguration::ColorLumo, {"Original Image"}, 0, 0, 1, 0},
                          Case{ApplicationConfiguration::DuvuroLumo, {"Original Image", "000 Neutral"}, 1, 1, 0, 1}}) {
        SCOPED_TRACE(c.type);
        // Engine and corrections belong to the fixture and outlive a pass, while start() replaces
        // only the history. Without clearing, the second pass would count the notes of the first.
        engine->inputRenders.clear();
        corrections->requests.clear();
        corrections->applied.clear();
        start(c.type);
        history->pushOriginalImageCommand(corrections);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(rowData(0, 257).toString(), "ORIGINAL_IMAGE_CATEGORY");
        EXPECT_EQ(history->currentIndex(), c.current);
        EXPECT_EQ(history->comparisonIndex(), c.comparison);
        EXPECT_FALSE(history->isUndoPossible());
        ASSERT_EQ(engine->inputRenders.size(), c.renders);
        if (c.renders) // the unedited image: no corrections, in engine form
            EXPECT_EQ(engine->inputRenders[0], corrections->convertToEngineParameters({}));
        // The size check is fatal because the next lines read element 0, which exists only where a
        // request is expected.
        ASSERT_EQ(corrections->requests.size(), c.requests);
        if (c.requests)
            EXPECT_EQ(corrections->requests[0], std::make_pair(2, 1));
        // The first row puts the unedited image into effect.
        ASSERT_FALSE(corrections->applied.empty());
        // Only the first applied state is checked, as DuvuroLumo goes on to a second row after it.
        EXPECT_TRUE(corrections->applied[0].Empty());
    }
}

TEST_F(HistoryTest, PushUndoAndRedoMoveTheRowsAndTheFlags)
{
    start(ApplicationConfiguration::ColorLumo);
    history->pushOriginalImageCommand(corrections);
    // Both spies are created after the first row is pushed, so the counts below cover only the
    // edits and moves that follow.
    QSignalSpy undoable(history.get(), &HistoryCommandController::isUndoPossibleChanged);
    QSignalSpy redoable(history.get(), &HistoryCommandController::isRedoPossibleChanged);
    edit("e1");
    edit("e2");
    edit("e3");
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1", "e2", "e3"}));
    EXPECT_EQ(history->currentIndex(), 3u);
    EXPECT_TRUE(history->isUndoPossible());

    history->undo();
    history->undo();
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1", "(e2)", "(e3)"}));
    EXPECT_EQ(history->currentIndex(), 1u);
    EXPECT_TRUE(history->isRedoPossible());
    // A push applies its own state and an undo applies the state before the command: undoing e3
    // applies e2, undoing e2 applies e1. The leading empty entry is the original image, whose
    // state has no step.
    EXPECT_EQ(corrections->appliedSteps(), (QStringList{"", "e1", "e2", "e3", "e2", "e1"}));

    history->redo();
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1", "e2", "(e3)"}));
    // Pushing while e3 is undone discards it, and e4 takes its place at index 3.
    edit("e4");
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1", "e2", "e4"}));
    EXPECT_EQ(history->currentIndex(), 3u);
    EXPECT_FALSE(history->isRedoPossible());
    // The signals fire on a change of the flag, not on every move. Undo becomes possible at e1 and
    // stays so down to index 1, which makes one. Redo turns on at the first undo, survives the
    // second undo and the redo because e3 is still undone, and turns off at e4, which makes two.
    EXPECT_EQ(undoable.count(), 1);
    EXPECT_EQ(redoable.count(), 2);

    // Back to the first row: undo stops there.
    history->undo();
    history->undo();
    history->undo();
    // Three undos lead from index 3 to 0; this fourth one has nothing left to undo.
    history->undo();
    EXPECT_EQ(history->currentIndex(), 0u);
    EXPECT_FALSE(history->isUndoPossible());
    EXPECT_EQ(rows(), (QStringList{"Original Image", "(e1)", "(e2)", "(e4)"}));
}

// undoGroup() accepts only rows before the current one. redoGroup() accepts rows after it, up to
// and including the list length. Anything else is logged as critical and changes nothing.
TEST_F(HistoryTest, RowJumpsStayInRange)
{
    start(ApplicationConfiguration::ColorLumo);
    history->pushOriginalImageCommand(corrections);
    edit("e1");
    edit("e2");
    edit("e3");

    // The current row itself, below the current row, beyond the list length.
    for (const auto& jump : std::vector<std::function<void()>>{[&] { history->undoGroup(3); },
                                                               [&] { history->redoGroup(2); },
                                                               [&] { history->redoGroup(5); }}) {
        jump();
        // The index is checked after every jump, so each of the three really starts from row 3
        // with four rows in the list.
        EXPECT_EQ(history->currentIndex(), 3u);
    }
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Index 3 is out of history stack range!"));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Index 2 is out of history stack range!"));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Index 5 is out of history stack range!"));

    // The argument is the row to land on, not a number of steps: from row 3 this undoes e3 and e2
    // and stops at e1.
    history->undoGroup(1);
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1", "(e2)", "(e3)"}));
    // The list length is accepted and redoes all there is.
    history->redoGroup(4);
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1", "e2", "e3"}));
    // A jump has to carry the corrections along as well as the rows.
    EXPECT_EQ(corrections->current().GetValueForKey("Step").AsString(), "e3");
}

// With two first rows the floor is index 1, not 0. The jump to row 0 therefore stops at "000
// Neutral", and a further single undo does not get below it either.
TEST_F(HistoryTest, UndoNeverPassesTheInitialState)
{
    start(ApplicationConfiguration::DuvuroLumo);
    history->pushOriginalImageCommand(corrections);
    edit("e1");
    edit("e2");
    history->undoGroup(0);
    EXPECT_EQ(rows(), (QStringList{"Original Image", "000 Neutral", "(e1)", "(e2)"}));
    history->undo();
    EXPECT_EQ(history->currentIndex(), 1u);
    EXPECT_FALSE(history->isUndoPossible());
}

TEST_F(HistoryTest, ComparisonRowIsRenderedOnceAsTheInputImage)
{
    start(ApplicationConfiguration::ColorLumo);
    history->pushOriginalImageCommand(corrections);
    edit("e1");
    edit("e2");
    // Pushing the original image already rendered once for this application; dropping that note
    // lets the sizes below count only comparison renders.
    engine->inputRenders.clear();
    QSignalSpy changes(history.get(), &HistoryCommandController::comparisonIndexChanged);

    history->setComparisonIndex(2);
    // Writing the same index again must neither render nor signal, hence one render and one change
    // for two calls.
    history->setComparisonIndex(2);
    ASSERT_EQ(engine->inputRenders.size(), 1u);
    EXPECT_EQ(engineStep(engine->inputRenders[0]), "e2");
    // The controller keeps the state exactly as it was handed to the engine, in engine form.
    EXPECT_EQ(history->getComparisonStateDictionary(), engine->inputRenders[0]);
    EXPECT_EQ(changes.count(), 1);

    // The history slider writes the property.
    history->setProperty("comparisonIndex", 1);
    ASSERT_EQ(engine->inputRenders.size(), 2u);
    EXPECT_EQ(engineStep(engine->inputRenders[1]), "e1");
}

// createStacks() starts afresh instead of resizing: the row pushed on the first of three stacks is
// gone once there are two, and both count as clean with empty states.
TEST_F(HistoryTest, EveryOpenImageHasItsOwnStack)
{
    start(ApplicationConfiguration::ColorLumo);
    history->createStacks(3);
    history->pushOriginalImageCommand(corrections);
    history->createStacks(2);
    EXPECT_EQ(history->getCleanStackIndexes(), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(history->getAllStacksStateDictionaries(), std::vector<Orv::Dictionary>(2));
    EXPECT_FALSE(history->hasUnsavedChanges());

    history->createStacks(0);
    // Valid ids here are 0 and 1, so 2 is the first one out of range.
    history->setActiveStack(2);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Stack count could not be zero!"));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Wrong history stack id: "));
    // Still two stacks, the first one active.
    history->pushOriginalImageCommand(corrections);
    EXPECT_EQ(history->getCleanStackIndexes(), std::vector<std::size_t>{1});

    history->setActiveStack(1);
    // Tests that look at the rows call updateUIModel() after changing the active stack, so that
    // the list shows the stack now active.
    history->updateUIModel();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(history->isActiveStackClean());
    history->pushOriginalImageCommand(corrections);
    edit("e1");
    // Only the active stack is emptied. Stack 0 keeps its row, so stack 1 is the only clean one,
    // and the comparison index is back at the 1 of a new controller.
    history->clearHistory(false);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(history->comparisonIndex(), 1u);
    EXPECT_EQ(history->getCleanStackIndexes(), std::vector<std::size_t>{1});
}

// Both images have rows of the same names, so only the activity tells them apart. If activity were
// kept by row and not by image, the second image would show "(e2)" after the undo on the first.
TEST_F(HistoryTest, SwitchingImagesShowsTheRowActivityOfTheShownOne)
{
    // Two images with the same edits, one of them undone on the first image.
    start(ApplicationConfiguration::ColorLumo);
    history->createStacks(2);
    for (unsigned image : {0u, 1u}) {
        history->setActiveStack(image);
        history->updateUIModel();
        history->pushOriginalImageCommand(corrections);
        edit("e1");
        edit("e2");
    }
    history->setActiveStack(0);
    history->updateUIModel();
    history->undo();

    history->setActiveStack(1);
    history->updateUIModel();
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1", "e2"}));
    history->setActiveStack(0);
    history->updateUIModel();
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1", "(e2)"}));
    EXPECT_TRUE(history->isRedoPossible());
}

// The original image and 505 edits make 506 commands against a limit of 500. The original image
// and e1 to e5 drop out, so row 0 is e6 and row 499 is e505.
TEST_F(HistoryTest, ListFollowsTheStackBeyondItsLimit)
{
    start(ApplicationConfiguration::ColorLumo);
    history->pushOriginalImageCommand(corrections);
    for (int i = 1; i <= 505; ++i)
        edit(QStringLiteral("e%1").arg(i));
    // The stack let go of the first six commands; so did the list.
    ASSERT_EQ(model->rowCount(), 500);
    EXPECT_EQ(rows().first(), "e6");
    EXPECT_EQ(rows().last(), "e505");
    EXPECT_EQ(history->currentIndex(), 499u);

    history->undoGroup(0);
    EXPECT_EQ(history->currentIndex(), 0u);
    EXPECT_EQ(rows()[0], "e6");
    EXPECT_EQ(rows()[1], "(e7)");
    // The oldest remaining command stays in effect: its state is the floor, now that the original
    // image has left the stack.
    EXPECT_EQ(corrections->current().GetValueForKey("Step").AsString(), "e6");
    // 500 is the list length, one past the last row, and so redoes everything.
    history->redoGroup(500);
    EXPECT_EQ(history->currentIndex(), 499u);
    EXPECT_EQ(rows().last(), "e505");
    EXPECT_EQ(history->getCurrentStateDictionary().GetValueForKey("Step").AsString(), "e505");
}

TEST_F(HistoryTest, ObsoleteCommandLeavesStackAndList)
{
    start(ApplicationConfiguration::ColorLumo);
    history->markObsoleteLastHistoryCommand();
    EXPECT_TRUE(messages.contains(QtWarningMsg, "History stack is empty!"));

    history->pushOriginalImageCommand(corrections);
    edit("e1");
    edit("e2");
    // Marking alone does not remove the row here; the following undo takes e2 out for good. It
    // leaves no "(e2)" to redo, and the next edit gets index 2.
    history->markObsoleteLastHistoryCommand();
    history->undo();
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1"}));
    EXPECT_EQ(history->currentIndex(), 1u);
    EXPECT_FALSE(history->isRedoPossible());
    edit("e3");
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1", "e3"}));
}

// The rows become 0 original image, 1 stored, 2 Warm and 3 e1. Neither the original image nor a
// restored state counts as a correction; the preset does.
TEST_F(HistoryTest, QueriesOfTheCurrentRow)
{
    start(ApplicationConfiguration::ColorLumo);
    history->pushOriginalImageCommand(corrections);
    EXPECT_FALSE(history->hasCorrectionCommands());
    history->pushCommand(new ui::history::RestoredStateCommand(corrections, withStep({}, "stored"), history.get()));
    EXPECT_FALSE(history->hasCorrectionCommands());
    history->pushCommand(new ui::history::PresetCommand("Warm", {"Toning"}, withStep({}, "warm"),
                                                        corrections->current(), corrections, history.get()));
    EXPECT_TRUE(history->hasCorrectionCommands());
    edit("e1");
    // The preset is found although an edit lies above it. Once undoGroup(1) has undone it, the
    // name is empty again.
    EXPECT_EQ(history->getLastPresetName(), "Warm");
    EXPECT_EQ(history->getCurrentCommand()->id(), HistoryCommandController::FILTER_PARAM);
    EXPECT_EQ(history->getCommandStateDictionary(1).GetValueForKey("Step").AsString(), "stored");
    // A row that does not exist gives an empty state.
    EXPECT_TRUE(history->getCommandStateDictionary(9).Empty());
    history->undoGroup(1);
    EXPECT_EQ(history->getLastPresetName(), "");

    // A preset in row 0 is never the applied one.
    history->clearHistory(true);
    history->pushCommand(new ui::history::PresetCommand("Cold", {}, withStep({}, "cold"), {}, corrections,
                                                        history.get()));
    EXPECT_EQ(history->getLastPresetName(), "");
}

TEST_F(HistoryTest, CommandsOfAGoneCorrectionControllerChangeNothing)
{
    start(ApplicationConfiguration::ColorLumo);
    history->pushOriginalImageCommand(corrections);
    edit("e1");
    edit("e2");
    const std::weak_ptr<Corrections> gone = corrections;
    corrections.reset();
    // This proves that neither the history nor its commands keep the corrections alive; otherwise
    // the rest of the test would not reach the case it is about.
    ASSERT_TRUE(gone.expired());

    // The rows still move although no state can be applied.
    history->undo();
    EXPECT_TRUE(messages.contains(QtWarningMsg, "not applied: its correction controller is gone"));
    EXPECT_EQ(rows(), (QStringList{"Original Image", "e1", "(e2)"}));
    // The comparison state is the stored one, not in engine form.
    history->setComparisonIndex(2);
    ASSERT_FALSE(engine->inputRenders.empty());
    EXPECT_EQ(engine->inputRenders.back().GetValueForKey("Step").AsString(), "e2");
}

} // namespace
} // namespace history_test
