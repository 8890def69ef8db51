// The undo command of a stack change: its text and action word per id.
#include "dynamicFilters/FilterListCommand.h"

#include <gtest/gtest.h>

namespace dynamicfilters_test {
namespace {

using ui::history::FilterListCommand;
using ui::history::HistoryCommandController;

// Builds a command for each id and compares its two texts. A replaced preset swaps the roles of
// its inputs: with "Glow" and "Soft" it shows "Preset Soft" and "replaced Glow", while a replaced
// filter shows "Glow" and "replaced Soft".
TEST(FilterListCommand, TextsAndActionWordsFollowTheId)
{
    // The id, text and extra go into the constructor; shownText and word are the results expected.
    // The extra is the second name, which only some of the ids use.
    struct Case {
        HistoryCommandController::CommandID id;
        const char* text;
        const char* extra;
        const char* shownText;
        const char* word;
    };
    for (const Case& c : {
             Case{HistoryCommandController::DYNAMIC_FILTER_ADD, "Glow", "", "Glow", "added"},
             Case{HistoryCommandController::DYNAMIC_FILTER_REMOVE, "Glow", "", "Glow", "removed"},
             Case{HistoryCommandController::DYNAMIC_FILTER_MOVE, "Glow", "", "Glow", "moved"},
             Case{HistoryCommandController::DYNAMIC_FILTER_REPLACE, "Glow", "Soft", "Glow", "replaced Soft"},
             Case{HistoryCommandController::DYNAMIC_FILTER_TOGGLE, "Glow", "", "Glow", "added"},
             Case{HistoryCommandController::DYNAMIC_FILTER_UPDATED, "Glow", "Warm", "Glow", "updated by preset Warm"},
             Case{HistoryCommandController::DYNAMIC_FILTER_PRESET_REPLACED, "Glow", "Soft", "Preset Soft",
                  "replaced Glow"},
             Case{HistoryCommandController::DYNAMIC_FILTER_PRESET_ADD, "Warm", "", "Preset Warm", "added"},
             Case{HistoryCommandController::DYNAMIC_FILTER_ENABLE, "Glow", "", "Glow", ""},
             Case{HistoryCommandController::DYNAMIC_FILTER_ADD, "", "", "", "added"},
         }) {
        // The null pointer and empty lists suffice because the test reads texts and the id and
        // does not undo or redo.
        const FilterListCommand command(c.id, QString::fromUtf8(c.text), nullptr, {}, {}, {},
                                        QString::fromUtf8(c.extra));
        EXPECT_EQ(command.displayText(), QString::fromUtf8(c.shownText)) << c.id;
        EXPECT_EQ(command.value().toString(), QString::fromUtf8(c.word)) << c.id;
        EXPECT_EQ(command.id(), c.id);
    }
}

} // namespace
} // namespace dynamicfilters_test
