// Parameter edits of the stacked filters through a real correction
// controller and its history: one gesture is one step with the last value,
// equal states record nothing unless forced, a switched-off filter is
// switched on as a step of its own, the opacity rules and the tooltip.
#include "StackFixture.h"

#include "dynamicFilters/DynamicFilterParameterCommand.h"
#include "image/PreviewTooltipController.h"

#include <testsupport/LogCapture.h>

#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <cmath>

namespace dynamicfilters_test {
namespace {

// "Darken / Lighten Center": sliders in section 0 ("vigSize" is item 2, from
// 40 by default), the opacity slider "baseFill" alone in section 2.
constexpr const char* kVignette = "DarkenLightenCenter";
// Section and item together address one slider: the section is a place in the scheme's item list
// and the item is the row inside that section, both from 0.
constexpr int kSizeSection = 0;
constexpr int kSizeItem = 2;

// Each test starts with the vignette filter as row 0, and its add is already in the history. The
// tests therefore address the filter as row 0 and look only at steps that come after the add.
class ParameterEdits : public StackController {
protected:
    ParameterEdits()
    {
        controller->filterButtonClicked(named(kVignette));
        // Taken after the click, so the step that adds the filter is part of the baseline and does
        // not show up in newSteps().
        steps = owner.steps();
    }
    // Reads the value back from the filter's engine dictionary, which is nested: the engine key of
    // the filter first, then the parameter name. This checks what the filter hands out, not what
    // the slider was told.
    double size(int row = 0) const
    {
        const auto* filter = controller->getFilterModel(row);
        return filter->getEngineValues(false, false)
            .GetValueForKey(kVignette)
            .AsDictionary()
            .GetValueForKey("vigSize")
            .AsDouble();
    }
    // Skips as many leading ids as the baseline holds. It compares nothing, so the result is
    // meaningful only while the steps of the baseline are still at the front of the list.
    QList<int> newSteps() const { return owner.steps().mid(steps.size()); }
    // Plays one slider gesture in the order the controller needs: open a pending command with unit
    // and label, set each value, then store. The values go through the same setter, and only the
    // store call may turn the gesture into a step.
    void drag(const std::vector<double>& values, bool force = false)
    {
        controller->createDynamicFilterParameterHistoryCommand(0, "%", "Size");
        for (const double value : values)
            controller->setDynamicFilterValue(0, kSizeSection, kSizeItem, value);
        controller->storeHistoryCommand(force);
    }

    QList<int> steps;
};

TEST_F(ParameterEdits, AGestureIsOneStepWithItsLastValue)
{
    // The values 50 and 60 are passed through on the way and must leave no trace: below, the first
    // undo goes from 75 to 70 and the second straight to the default 40.
    drag({50, 60, 70});
    EXPECT_EQ(size(), 70);
    ASSERT_EQ(newSteps(), QList<int>{HistoryCommandController::FILTER_PARAM});
    EXPECT_EQ(lastStep()->getCategory(), named(kVignette).name.toUpper());
    EXPECT_EQ(lastStep()->displayText(), "Size");
    EXPECT_EQ(lastStep()->value().toString(), "70%");
    EXPECT_FALSE(controller->hasPendingHistoryCommand());
    drag({75});
    EXPECT_EQ(newSteps().size(), 2); // equal ids never merge
    owner.services->history->undo();
    EXPECT_EQ(size(), 70);
    owner.services->history->undo();
    EXPECT_EQ(size(), 40);
}

TEST_F(ParameterEdits, AGestureEndingWhereItStartedRecordsOnlyWhenForced)
{
    // The last value equals the default 40, so start and end state are the same and the pending
    // command is dropped without a step, although 50 was set in between.
    drag({50, 40});
    EXPECT_TRUE(newSteps().isEmpty());
    EXPECT_FALSE(controller->hasPendingHistoryCommand());
    drag({50, 40}, true);
    EXPECT_EQ(newSteps(), QList<int>{HistoryCommandController::FILTER_PARAM});
    // The same edit again equals the current step: it stays pending.
    controller->createDynamicFilterParameterHistoryCommand(0, "%", "Size");
    // The value is 40 already, so this gesture has the same state as the step just recorded. Even
    // a forced store adds nothing then, and the command has to be dropped by hand.
    controller->setDynamicFilterValue(0, kSizeSection, kSizeItem, 40);
    controller->storeHistoryCommand(true);
    EXPECT_TRUE(controller->hasPendingHistoryCommand());
    EXPECT_EQ(newSteps().size(), 1);
    controller->dropHistoryCommand();
    EXPECT_FALSE(controller->hasPendingHistoryCommand());
}

TEST_F(ParameterEdits, ASliderValueThatIsNotFiniteIsRefused)
{
    // NaN and both infinities must leave the old value in place. The 55 that follows shows that a
    // refusal does not block later edits.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        controller->setDynamicFilterValue(0, kSizeSection, kSizeItem, bad);
    EXPECT_EQ(size(), 40);
    controller->setDynamicFilterValue(0, kSizeSection, kSizeItem, 55);
    EXPECT_EQ(size(), 55);
}

TEST_F(ParameterEdits, StoringWithoutAnEditIsRefused)
{
    testsupport::LogCapture log;
    // No command was opened before this call, so there is nothing to store even with force set;
    // the controller logs a critical message and leaves the history alone.
    controller->storeHistoryCommand(true);
    EXPECT_TRUE(log.contains(spdlog::level::critical, "Imposible to store empty command!"));
    EXPECT_TRUE(newSteps().isEmpty());
}

TEST_F(ParameterEdits, EditingASwitchedOffFilterSwitchesItOnFirst)
{
    // Switching off through the owner records a step of its own. That is the first of the two
    // enable steps expected below; the second comes from the drag.
    owner.owner->setDynamicFilterEnabled(0, false);
    EXPECT_FALSE(controller->isFilterEnabled(0));
    drag({55});
    EXPECT_TRUE(controller->isFilterEnabled(0));
    EXPECT_EQ(newSteps(), (QList<int>{HistoryCommandController::DYNAMIC_FILTER_ENABLE,
                                      HistoryCommandController::DYNAMIC_FILTER_ENABLE,
                                      HistoryCommandController::FILTER_PARAM}));
    // The edit took two steps, so it takes two undos: the first gives back 40 and leaves the
    // filter on, the second switches it off again.
    owner.services->history->undo();
    EXPECT_TRUE(controller->isFilterEnabled(0));
    EXPECT_EQ(size(), 40);
    owner.services->history->undo();
    EXPECT_FALSE(controller->isFilterEnabled(0));
}

TEST_F(ParameterEdits, OpacityRulesInFreeMode)
{
    // The setter takes percent and the getter answers as a fraction, so 30 reads back as 0.3.
    controller->setActiveFilterOpacity(30);
    EXPECT_DOUBLE_EQ(controller->getFilterOpacity(0), 0.3);
    struct Case {
        double opacity;
        bool flag;
        double expected;
    };
    // The flag moves only the end values: true lifts 0 to 1, false lowers 1 to 0. A value in
    // between, such as 0.3, stays with either flag, and so does an end value that already fits.
    for (const Case& c : {Case{0, true, 1}, Case{0.3, true, 0.3}, Case{1, true, 1}, Case{1, false, 0},
                          Case{0.3, false, 0.3}, Case{0, false, 0}}) {
        controller->setActiveFilterOpacity(static_cast<float>(c.opacity * 100));
        controller->updateOpacityForLocalAdjustments(c.flag);
        // The fraction was turned into a float percentage and back, so 0.3 may return slightly off
        // and is compared with a tolerance.
        EXPECT_NEAR(controller->getFilterOpacity(0), c.expected, 1e-6) << c.opacity << " " << c.flag;
    }
    controller->setActiveFilterOpacity(0);
    // Called without an argument it acts as with true: 0 becomes 1.
    controller->updateOpacityForLocalAdjustments();
    EXPECT_DOUBLE_EQ(controller->getFilterOpacity(0), 1.0);
    EXPECT_DOUBLE_EQ(controller->getFilterOpacity(5), 1.0); // no filter there
}

TEST_F(ParameterEdits, FreeModeHasNoPreviewTooltip)
{
    QQmlEngine engine;
    owner.owner->registerQMLProperties(&engine, "FilterParameters");
    EXPECT_TRUE(engine.rootContext()->contextProperty("DynamicFiltersListController").isValid());
    EXPECT_FALSE(engine.rootContext()->contextProperty("PreviewTooltipController").isValid());
    // There is no tooltip object in this mode, so the check is simply that the call returns.
    controller->sendPreviewTooltip("Size 40"); // dropped
}

class UniqueParameterEdits : public UniqueStackController {};

TEST_F(UniqueParameterEdits, TheTooltipFollowsTheTextsAndOpacityStays)
{
    QQmlEngine engine;
    owner.owner->registerQMLProperties(&engine, "FilterParameters");
    auto* tooltip = engine.rootContext()
                        ->contextProperty("PreviewTooltipController")
                        .value<ui::image::PreviewTooltipController*>();
    ASSERT_NE(tooltip, nullptr);
    controller->sendPreviewTooltip("Size 40");
    EXPECT_TRUE(tooltip->visible());
    EXPECT_EQ(tooltip->text(), "Size 40");
    // An empty text hides the tooltip but keeps the last text, as the check on "Size 40" below
    // shows.
    controller->sendPreviewTooltip({});
    EXPECT_FALSE(tooltip->visible());
    EXPECT_EQ(tooltip->text(), "Size 40");

    // The default filter with an opacity slider, which this mode leaves alone.
    auto withOpacity = named("FerrikGlobalAdjustments");
    // toArray() gives a copy, so the extended array has to be put back into the scheme before the
    // filter is clicked.
    QJsonArray items = withOpacity.scheme.value("items").toArray();
    items.append(object(R"({"uiType": "Sliders", "parameters": [{"name": "baseFill", "uiname": "Opacity",
        "UIValueRange": [0, 100], "engineValueRange": [0.0, 1.0], "defaultValue": 100}]})"));
    withOpacity.scheme.insert("items", items);
    controller->filterClicked(withOpacity);
    // Makes sure the active filter is the one with the added slider; otherwise the opacity checks
    // below could hold for another filter.
    ASSERT_EQ(controller->getFilterInfo(controller->activeFilterIndex()).engineKey, "FerrikGlobalAdjustments");
    // In free mode this would give 0. Here both the setter and the local adjustment rule leave the
    // opacity at 1.
    controller->setActiveFilterOpacity(0);
    EXPECT_EQ(controller->getFilterOpacity(controller->activeFilterIndex()), 1.0);
    controller->updateOpacityForLocalAdjustments(false);
    EXPECT_EQ(controller->getFilterOpacity(controller->activeFilterIndex()), 1.0);
}

} // namespace
} // namespace dynamicfilters_test
