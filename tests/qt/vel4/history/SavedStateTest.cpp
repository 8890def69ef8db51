// Unsaved changes: what counts as a change against the state an image was
// opened or last saved in.
#include "HistoryFixture.h"

#include <functional>

namespace history_test {
namespace {

// Neither the first rows nor a restored state right after them counts as a change, whether the
// application starts with one row or two.
TEST_F(HistoryTest, AnImageAsOpenedHasNoUnsavedChanges)
{
    for (const auto type : {ApplicationConfiguration::ColorLumo, ApplicationConfiguration::DuvuroLumo}) {
        SCOPED_TRACE(type);
        start(type);
        history->pushOriginalImageCommand(corrections);
        EXPECT_FALSE(history->hasUnsavedChanges());
        // Parameters stored with the image are what was saved.
        history->pushCommand(new ui::history::RestoredStateCommand(corrections, withStep({}, "stored"), history.get()));
        EXPECT_EQ(corrections->current().GetValueForKey("Step").AsString(), "stored");
        EXPECT_FALSE(history->hasUnsavedChanges());

        edit("e1");
        EXPECT_TRUE(history->hasUnsavedChanges());
        // The undo leads back to "stored", the state that counts as saved, and not to the unedited
        // image.
        history->undo();
        EXPECT_FALSE(history->hasUnsavedChanges());
    }
}

// The pushed state differs from the opened one just as a restored state does, but under this
// command it does not become the saved state.
TEST_F(HistoryTest, ParametersCarriedOverFromThePreviousImageAreAChange)
{
    start(ApplicationConfiguration::ColorLumo);
    history->pushOriginalImageCommand(corrections);
    history->pushCommand(new ui::history::HistoryCommandBase(HistoryCommandController::PREVIOUS_IMAGE_PARAMETERS,
                                                             history.get(), corrections, withStep({}, "previous"),
                                                             corrections->current(), {}, {}, false));
    EXPECT_EQ(rows().last(), "Previous image parameters");
    EXPECT_TRUE(history->hasUnsavedChanges());
    // A restored state after an edit is an edit too.
    history->pushCommand(new ui::history::RestoredStateCommand(corrections, withStep({}, "stored"), history.get()));
    EXPECT_TRUE(history->hasUnsavedChanges());
}

TEST_F(HistoryTest, DisplayOnlyKeysAreNoChange)
{
    start(ApplicationConfiguration::ColorLumo);
    history->pushOriginalImageCommand(corrections);
    edit("e1");
    // Makes e1 the saved state, so that in each pass the display key is the only difference.
    history->markAllStacksSaved();
    for (const char* key : {"RasterizationMaskArray", "DisplayModeActive", "DisplayModeOption"}) {
        SCOPED_TRACE(key);
        Orv::Dictionary shown = corrections->current();
        shown.SetValueForKey(key, Orv::Value(true));
        history->pushCommand(new ui::history::HistoryCommandBase(HistoryCommandController::FILTER_PARAM,
                                                                 history.get(), corrections, shown,
                                                                 corrections->current(), {}, {}, false));
        EXPECT_FALSE(history->hasUnsavedChanges());
        // Takes the key out again, so each pass starts from plain e1 and tests one key alone.
        history->undo();
    }
    // A real edit must still register; otherwise a flag stuck at false would pass the loop above.
    edit("e2");
    EXPECT_TRUE(history->hasUnsavedChanges());
}

// A file is written from the whole current state, display-only keys and
// all: once it is, nothing is left unsaved.
TEST_F(HistoryTest, AWrittenStateWithDisplayOnlyKeysLeavesNothingUnsaved)
{
    for (const char* key : {"RasterizationMaskArray", "DisplayModeActive", "DisplayModeOption"}) {
        SCOPED_TRACE(key);
        start(ApplicationConfiguration::ColorLumo);
        history->pushOriginalImageCommand(corrections);
        edit("e1");
        Orv::Dictionary shown = corrections->current();
        shown.SetValueForKey(key, Orv::Value(true));
        history->pushCommand(new ui::history::HistoryCommandBase(HistoryCommandController::FILTER_PARAM, history.get(),
                                                                 corrections, shown, corrections->current(), {}, {},
                                                                 false));
        // The unsaved part is e1; the display key on its own would not count, as the test above
        // shows.
        ASSERT_TRUE(history->hasUnsavedChanges());
        // The saved state now contains the key itself. It has to be left out on both sides of the
        // comparison: dropped from the current state alone, it would make the two differ right
        // after saving.
        history->markStackSaved(0, history->getCurrentStateDictionary());
        EXPECT_FALSE(history->hasUnsavedChanges());
    }
}

// hasUnsavedChanges() answers for all images together, while markActiveStackSaved() covers one.
// With e1 on image 0 and e2 on image 1, saving image 1 still leaves a change.
TEST_F(HistoryTest, SavingMarksTheActiveImageOrAll)
{
    start(ApplicationConfiguration::ColorLumo);
    history->createStacks(2);
    for (unsigned image : {0u, 1u}) {
        history->setActiveStack(image);
        history->pushOriginalImageCommand(corrections);
    }
    history->setActiveStack(0);
    edit("e1");
    history->setActiveStack(1);
    edit("e2");
    EXPECT_TRUE(history->hasUnsavedChanges());
    history->markActiveStackSaved();
    EXPECT_TRUE(history->hasUnsavedChanges()); // the first image is still edited
    history->markAllStacksSaved();
    EXPECT_FALSE(history->hasUnsavedChanges());
    // Going back behind the saved state is a change too: image 1 was saved with e2 and now shows
    // the state before it.
    history->undo();
    EXPECT_TRUE(history->hasUnsavedChanges());
}

// An image made here (a merge) and never written is unsaved however its
// rows move, until a save of it or a new image marks it; another image's
// mark leaves it as it is.
TEST_F(HistoryTest, AnImageNeverWrittenIsUnsavedUntilItIsSaved)
{
    // The action gets the controller as an argument, so the table can be built before the
    // controllers its entries run on. The last field is the expected answer afterwards.
    struct Case {
        const char* name;
        std::function<void(HistoryCommandController&)> save;
        bool unsaved;
    };
    // Stack 0 is the active, unwritten one. The first two entries leave its mark in place: one
    // only moves rows, the other saves stack 1. The last replaces both stacks with a single new
    // one.
    const Case cases[] = {
        {"undone to its first rows", [](HistoryCommandController& h) { h.undoGroup(0); }, true},
        {"the other image saved", [](HistoryCommandController& h) { h.markStackSaved(1, {}); }, true},
        {"written", [](HistoryCommandController& h) { h.markStackSaved(0, h.getCurrentStateDictionary()); }, false},
        {"saved as it is", [](HistoryCommandController& h) { h.markActiveStackSaved(); }, false},
        {"all saved", [](HistoryCommandController& h) { h.markAllStacksSaved(); }, false},
        {"new images", [](HistoryCommandController& h) { h.createStacks(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(ApplicationConfiguration::ColorLumo);
        history->createStacks(2);
        history->pushOriginalImageCommand(corrections);
        history->markActiveStackUnwritten();
        // There is no edit yet, so the answer comes from the mark and not from comparing states.
        EXPECT_TRUE(history->hasUnsavedChanges()) << "as it opened";
        // Gives undoGroup(0) something to undo. That brings back the state the image opened with,
        // and it still has to count as unsaved.
        edit("e1");
        c.save(*history);
        EXPECT_EQ(history->hasUnsavedChanges(), c.unsaved);
    }
}

} // namespace
} // namespace history_test
