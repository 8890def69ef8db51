// The stack controller over the shipped filter database and a real correction
// controller with its history: free and unique modes, the limit and its
// popup, active-row rules, replacement, one undo step per change with its
// texts, and undo giving back the previous stack.
#include "StackFixture.h"

#include "common/ApplicationConfiguration.h"
#include "dynamicFilters/FilterListCommand.h"

#include <testsupport/QtMessageCapture.h>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace dynamicfilters_test {
namespace {

TEST_F(StackController, EachAddIsOneStepBetweenTheHistorySignals)
{
    std::vector<QString> events;
    // The three signals have no arguments and can share one loop. The lambda copies name because
    // the loop variable is gone when the signal arrives.
    for (const auto& [signal, name] :
         std::vector<std::pair<void (DynamicFilterListController::*)(), QString>>{
             {&DynamicFilterListController::prepareHistoryCommand, "prepare"},
             {&DynamicFilterListController::finalizeHistoryCommand, "finalize"},
             {&DynamicFilterListController::activeFilterIndexChanged, "active"}})
        QObject::connect(controller.get(), signal, [&events, name] { events.push_back(name); });
    QObject::connect(controller.get(), &DynamicFilterListController::filterAdded,
                     [&events](int row) { events.push_back(QStringLiteral("added %1").arg(row)); });
    QObject::connect(owner.services->history.get(), &HistoryCommandController::currentIndexChanged,
                     [&events] { events.push_back("pushed"); });
    controller->filterButtonClicked(at(2));
    // The row is added and made active before the command is pushed, and both happen between
    // prepare and finalize. A listener to prepare therefore still finds the old stack.
    EXPECT_EQ(events, (std::vector<QString>{"prepare", "added 0", "active", "pushed", "finalize"}));
    controller->filterButtonClicked(at(0));
    // Free mode keeps the order of the clicks, so filter 2 stays before filter 0, and the filter
    // added last becomes active.
    EXPECT_EQ(stack(), (std::vector<std::uint64_t>{2, 0}));
    EXPECT_EQ(controller->activeFilterIndex(), 1);
    EXPECT_EQ(owner.steps(), (QList<int>{HistoryCommandController::DYNAMIC_FILTER_ADD,
                                          HistoryCommandController::DYNAMIC_FILTER_ADD}));
    EXPECT_EQ(lastStep()->displayText(), at(0).name);
    EXPECT_EQ(lastStep()->value().toString(), "added");
}

TEST_F(StackController, TheSixteenthFilterIsRefusedWithThePopup)
{
    // The modulo starts again at the first filter when the list is shorter than the limit; in this
    // mode a filter may be in the stack more than once.
    for (int i = 0; i < DynamicFilterListController::kMaxFilters; ++i)
        controller->filterButtonClicked(at(i % filters->filtersCount()));
    ASSERT_EQ(controller->filtersCount(), 15);
    const auto steps = owner.steps();
    auto& popups = ui::velControls::PopupController::instance();
    // The popup controller is shared by the whole process. It is enabled here so that the warning
    // is kept, and the popup is closed at the end so that later tests don't find it.
    popups.setEnabled(true);
    controller->filterButtonClicked(at(0));
    EXPECT_EQ(controller->filtersCount(), 15);
    // A refused add must not leave a step behind, as undoing that step would change nothing.
    EXPECT_EQ(owner.steps(), steps);
    ASSERT_FALSE(popups.isEmpty());
    const auto* content = popups.getContent();
    EXPECT_EQ(content->title(), "Warning");
    EXPECT_EQ(content->subject(), "You have reached max number of filters");
    EXPECT_EQ(content->text(), "Max possible number of filters added simultaneously is 15. If you want to add a "
                               "selected filter, please, delete one filter from the right panel.");
    popups.close(0);
}

// Stored and pasted corrections reach the stack through the correction
// controller: they keep to the same limit as the panel, with a warning.
TEST_F(StackController, AStoredStackKeepsToTheLimit)
{
    // Three different filters serve as a pattern: their stored form is repeated below to build
    // stacks of any length.
    for (int i = 0; i < 3; ++i)
        controller->filterButtonClicked(at(i));
    CorrectionsRequest request = CorrectionsRequest::display();
    Orv::Dictionary corrections = owner.owner->getCorrections(request, QString(), false);
    using ui::common::ApplicationConfiguration;
    // The key depends on the current configuration, so it is asked for instead of written out. The
    // check that follows stops the test before an empty key could be used.
    const std::string key =
        ApplicationConfiguration::dynamicFilterKey(ApplicationConfiguration::instance().correctionConfig()).toStdString();
    ASSERT_FALSE(key.empty());
    const Orv::ValueArray three = corrections.GetValueForKey(key).AsValueArray();
    // Exactly at the limit, one above it and far above it: 15 must pass without a warning, 16 must
    // already give one.
    for (const int count : {15, 16, 200}) {
        SCOPED_TRACE(count);
        Orv::ValueArray many;
        for (int i = 0; i < count; ++i)
            many.Append(three.GetValueAtIndex(std::size_t(i % 3)));
        corrections.SetValueForKey(key, Orv::Value(many));
        testsupport::QtMessageCapture messages;
        owner.owner->applyCorrections(corrections, nullptr, false);
        EXPECT_EQ(controller->filtersCount(), DynamicFilterListController::kMaxFilters);
        // Shows that the first rows are kept, not the last. Row 14 holds pattern 14 % 3 = 2; if
        // the last 15 of 16 were kept, it would hold 15 % 3 = 0.
        EXPECT_EQ(controller->getFilterInfo(14).index, at(2).index);
        EXPECT_EQ(messages.contains(QtWarningMsg, QStringLiteral("only the first 15 filters are kept")), count > 15);
    }
}

TEST_F(StackController, RemovalMovesTheActiveRowByItsRules)
{
    struct Case {
        int active, removed;
        int expectedActive;
    };
    // Four rows each time. Removing active row 1 makes row 2 of the remaining three active.
    // Removing row 0 shifts active row 2 down to 1, so the same filter stays active. Removing a
    // row behind the active one changes nothing. Removing the last row while it is active falls
    // back to the new last row, 2.
    for (const Case& c : {Case{1, 1, 2}, Case{2, 0, 1}, Case{1, 3, 1}, Case{3, 3, 2}}) {
        // Each case needs the same four rows again, since the case before left three.
        controller->reset();
        for (const int row : {0, 1, 2, 3})
            controller->filterButtonClicked(at(row));
        controller->setActiveFilterIndex(c.active);
        controller->removeFilter(c.removed);
        EXPECT_EQ(controller->activeFilterIndex(), c.expectedActive) << c.active << " " << c.removed;
        // The index alone is not enough: the active model has to move with it, or the panel would
        // show another filter's parameters.
        EXPECT_EQ(controller->activeFilterModel(), controller->getFilterModel(c.expectedActive));
    }
    EXPECT_EQ(lastStep()->id(), HistoryCommandController::DYNAMIC_FILTER_REMOVE);
    EXPECT_EQ(lastStep()->value().toString(), "removed");
    // Three rows are left after the last case. 99 is clamped to the last row, 2, and any negative
    // number such as -5 becomes -1, which means no active row.
    for (const auto& [row, clamped] : std::vector<std::pair<int, int>>{{99, 2}, {-5, -1}}) {
        controller->setActiveFilterIndex(row);
        EXPECT_EQ(controller->activeFilterIndex(), clamped);
    }
}

// A click on a list row puts the filter in the active row; the active model
// then is the new one, never the destroyed one.
TEST_F(StackController, ReplacingAnnouncesTheNewActiveModel)
{
    controller->filterButtonClicked(at(0));
    controller->filterButtonClicked(at(1));
    // After two adds row 1 is active. Going back to row 0 makes sure the active row is replaced
    // and not simply the last one.
    controller->setActiveFilterIndex(0);
    // The spies are connected after the setup, so they count only the signals of the replacement.
    QSignalSpy modelChanged(controller.get(), &DynamicFilterListController::activeFilterModelChanged);
    QSignalSpy selection(controller.get(), &DynamicFilterListController::selectedFiltersChanged);
    controller->filterClicked(at(2));
    EXPECT_EQ(stack(), (std::vector<std::uint64_t>{2, 1}));
    EXPECT_EQ(controller->activeFilterIndex(), 0);
    // The index stays 0 and can't tell listeners about the change, so this signal is the one that
    // tells them to fetch the new model.
    EXPECT_EQ(modelChanged.size(), 1);
    EXPECT_EQ(controller->activeFilterModel(), controller->getFilterModel(0));
    // The push's first redo applies the same stack again, which changes no selection.
    using Selection = QMap<size_t, bool>;
    ASSERT_EQ(selection.size(), 2);
    EXPECT_TRUE(selection[1][0].value<Selection>().isEmpty());
    // The map lists only what changed: filter 0 went out and filter 2 came in. Filter 1 stays in
    // the stack and is not mentioned.
    EXPECT_EQ(selection[0][0].value<Selection>(), (Selection{{0, false}, {2, true}}));
    EXPECT_EQ(lastStep()->id(), HistoryCommandController::DYNAMIC_FILTER_REPLACE);
    EXPECT_EQ(lastStep()->displayText(), at(2).name);
    // The step is titled with the new filter, and its value names the one that had to go.
    EXPECT_EQ(lastStep()->value().toString(), "replaced " + at(0).name);
}

TEST_F(StackController, UndoGivesBackThePreviousStack)
{
    controller->filterButtonClicked(at(0));
    controller->filterButtonClicked(at(1));
    controller->filterButtonClicked(at(2));
    // The stack goes from 0, 1, 2 to 0, 2 and, by moving row 0 to row 1, to 2, 0. Two undos walk
    // back through these states one by one, and the redo repeats only the removal.
    controller->removeFilter(1);
    controller->moveFilter(0, 1);
    EXPECT_EQ(stack(), (std::vector<std::uint64_t>{2, 0}));
    owner.services->history->undo();
    EXPECT_EQ(stack(), (std::vector<std::uint64_t>{0, 2}));
    owner.services->history->undo();
    EXPECT_EQ(stack(), (std::vector<std::uint64_t>{0, 1, 2}));
    owner.services->history->redo();
    EXPECT_EQ(stack(), (std::vector<std::uint64_t>{0, 2}));
}

TEST_F(StackController, ADescriptionThatCannotBeBuiltChangesNothing)
{
    controller->filterButtonClicked(at(0));
    auto broken = at(1);
    // The section has no uiType, which makes its model throw while the filter is built.
    broken.scheme = object(R"({"items": [{"parameters": []}]})");
    const auto steps = owner.steps();
    // Counts the start of history commands: the filter has to be built before prepare is sent, so
    // a failure leaves neither a half-open command nor a changed stack. This holds for adding and
    // for replacing.
    QSignalSpy prepared(controller.get(), &DynamicFilterListController::prepareHistoryCommand);
    controller->filterButtonClicked(broken);
    controller->filterClicked(broken);
    EXPECT_EQ(stack(), (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(owner.steps(), steps);
    EXPECT_EQ(prepared.size(), 0);
}

TEST_F(UniqueStackController, TogglesKeepListOrderAndTheLastFilter)
{
    controller->filterClicked(at(3));
    EXPECT_TRUE(controller->removeFilterBlocked());
    // Taken before the click that does nothing, so the comparison at the end of the test covers
    // that click as well.
    const auto steps = owner.steps();
    controller->filterClicked(at(3)); // the only one: nothing, no step
    EXPECT_EQ(owner.steps(), steps);
    controller->filterButtonClicked(at(1));
    // Unlike free mode the stack follows the order of the filter list: 1 goes before 3 although it
    // was clicked later. The new filter is active, so the active row is 0.
    EXPECT_EQ(stack(), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(controller->activeFilterIndex(), 0);
    EXPECT_FALSE(controller->removeFilterBlocked());
    // The last row is made active so that the removal below takes away the active row and its
    // index has to be clamped from 1 to 0.
    controller->setActiveFilterIndex(1);
    controller->filterClicked(at(3));
    EXPECT_EQ(stack(), (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(controller->removeFilterBlocked());
    // The row number stays, clamped to the rows there are, with its model.
    EXPECT_EQ(controller->activeFilterIndex(), 0);
    EXPECT_EQ(controller->activeFilterModel(), controller->getFilterModel(0));
    EXPECT_EQ(owner.steps().mid(steps.size()),
              (QList<int>{HistoryCommandController::DYNAMIC_FILTER_ADD, HistoryCommandController::DYNAMIC_FILTER_REMOVE}));
}

} // namespace
} // namespace dynamicfilters_test

namespace dynamicfilters_test {
namespace {

// A seed whose first draw of 1 .. 2^31 - 1 has no bit for any list row.
std::optional<std::uint32_t> seedTakingNothing(int rows)
{
    // One bit per row, so 5 rows give binary 11111. The case of 32 and more is separate because
    // shifting a 32-bit value by 32 or more is undefined in C++.
    const std::uint32_t mask = rows >= 32 ? 0xffffffffu : (1u << rows) - 1;
    auto& generator = ui::dynamicFilter::random::Generator::instance();
    for (std::uint32_t seed = 0; seed < 1000000; ++seed) {
        generator.seed(seed);
        // Adding 1 moves the draw into the range 1 .. 2^31 - 1. With 5 rows a draw of 64 would do:
        // it is not zero, yet none of its five lowest bits is set.
        if (((generator.index(2147483647) + 1) & mask) == 0)
            return seed;
    }
    // From 31 rows up the mask covers every bit such a draw can have, so the search ends here
    // without a seed.
    return std::nullopt;
}

TEST_F(UniqueStackController, AFullRandomisationNeverLeavesTheStackEmpty)
{
    controller->filterButtonClicked(at(0));
    const auto seed = seedTakingNothing(filters->filtersCount());
    ASSERT_TRUE(seed);
    // The search has already used up the first draw of this seed. Seeding again makes randomize()
    // start with the very draw that selects no row.
    ui::dynamicFilter::random::Generator::instance().seed(*seed);
    QSignalSpy selection(controller.get(), &DynamicFilterListController::selectedFiltersChanged);
    controller->randomize(ui::dynamicFilter::random::Full);
    EXPECT_GT(controller->filtersCount(), 0);
    // The filters are added one after the other, so the last row ends up active.
    EXPECT_EQ(controller->activeFilterIndex(), controller->filtersCount() - 1);
    ASSERT_EQ(selection.size(), 2); // the reset, then every filter taken
    using Selection = QMap<size_t, bool>;
    EXPECT_EQ(selection[1][0].value<Selection>().size(), controller->filtersCount());
}

TEST_F(StackController, LevelsMoveOnlySwitchedOnFilters)
{
    controller->filterButtonClicked(at(0));
    controller->filterButtonClicked(at(1));
    // Row 1 is switched off and row 0 stays on, which gives one filter that must move and one that
    // must not in the same call.
    controller->setFilterEnabled(1, false);
    const auto before = controller->getDictionaryArray({}, false, false);
    // A fixed seed makes the run repeatable, so whether row 0 changes doesn't depend on chance
    // from run to run.
    ui::dynamicFilter::random::Generator::instance().seed(7);
    controller->randomize(ui::dynamicFilter::random::Strong);
    const auto after = controller->getDictionaryArray({}, false, false);
    EXPECT_FALSE(after.GetValueAtIndex(0) == before.GetValueAtIndex(0));
    EXPECT_TRUE(after.GetValueAtIndex(1) == before.GetValueAtIndex(1));
    // A level below Full changes parameter values only; it neither adds nor removes filters.
    EXPECT_EQ(controller->filtersCount(), 2);
}

} // namespace
} // namespace dynamicfilters_test
