// The history texts of the local-adjustment steps, with an application's
// own action texts.
#include "ControllerFixture.h"

#include "controlPoint/ControlPointHistoryCommands.h"

#include <QUndoStack>
#include <gtest/gtest.h>

namespace localadjustments_test {
namespace {

using namespace ui::history;
using CommandID = HistoryCommandController::CommandID;

// The commands are built only to be asked for their text and are not pushed, so empty states are
// enough for them.
TEST_F(ControllerTest, StepTextsNameTheAdjustmentsAndGroups)
{
    HistoryCommandController* history = services->history.get();
    // What the names mean depends on the id: a deletion lists the removed adjustments, a renaming
    // takes the old name and then the new one, and activating all needs none. The last text ends
    // with a space that belongs to the comparison.
    const struct {
        CommandID id;
        std::vector<QString> names;
        const char* text;
    } plain[] = {
        {CommandID::CP_DELETE, {"Control Point 1", "Control Point 2"}, "Delete Control Point 1, Control Point 2"},
        {CommandID::CP_DELETE, {"Control Point 1"}, "Delete Control Point 1"},
        {CommandID::CP_RENAME, {"Control Point 1", "Sky"}, "Rename Control Point 1 to Sky"},
        {CommandID::CP_ACTIVATE_ALL, {}, "Activate all local corrections "},
    };
    for (const auto& c : plain)
        EXPECT_EQ(ControlPointHistoryCommand(c.id, history, {}, {}, {}, {}, c.names).displayText(), c.text);

    EXPECT_EQ(ControlPointGroupCommand(CommandID::CP_GROUP, history, {}, {}, {}, {},
                                       {{"Group 1", {"Control Point 1", "Control Point 2"}}})
                  .displayText(),
              "Group Control Point 1, Control Point 2 in Group 1");
    // Each entry is a group's name with its members. Group 2 is passed first but Group 1 is
    // expected first, so the text follows the group names and not the order given.
    EXPECT_EQ(ControlPointGroupCommand(CommandID::CP_UNGROUP, history, {}, {}, {}, {},
                                       {{"Group 2", {"Road", "Wall"}}, {"Group 1", {"Sky", "Tree"}}})
                  .displayText(),
              "Ungroup Group 1 into Sky, Tree Group 2 into Road, Wall");
    // Without groups only the bare word is left, with no space after it.
    EXPECT_EQ(ControlPointGroupCommand(CommandID::CP_UNGROUP, history, {}, {}, {}, {}, {}).displayText(), "Ungroup");

    // The category is passed in lower case and read back in capitals. The unit is appended to any
    // value, so 25.0 gives 25% without decimals and a text gets the sign too.
    ControlPointParameterCommand parameter(CommandID::CP_PARAM, history, {}, {}, {}, "local",
                                           {"Control Point 1"}, "Brightness", "%", QVariant(0.0));
    EXPECT_EQ(parameter.displayText(), "Brightness of Control Point 1");
    EXPECT_EQ(parameter.getCategory(), "LOCAL");
    EXPECT_EQ(parameter.value().toString(), "0%");
    parameter.setValue(25.0);
    EXPECT_EQ(parameter.value().toString(), "25%");
    parameter.setValue(QStringLiteral("soft"));
    EXPECT_EQ(parameter.value().toString(), "soft%");
}

// QUndoStack can merge a pushed command into the one before it when both have the same id. Two
// equal moves of one point are the likeliest case for that, and a merge would leave the count at
// one more instead of two.
TEST_F(ControllerTest, TwoStepsOfOneKindAreNeverMerged)
{
    auto* history = services->history.get();
    const QUndoStack* stack = history->getCurrentStackInfo().stack.get();
    const int before = stack->count();
    for (int i = 0; i < 2; ++i)
        history->pushCommand(new ControlPointHistoryCommand(CommandID::CP_POSITION, history, correction, state(),
                                                            state(), {}, {"Control Point 1"}));
    EXPECT_EQ(stack->count(), before + 2);
}

} // namespace
} // namespace localadjustments_test
