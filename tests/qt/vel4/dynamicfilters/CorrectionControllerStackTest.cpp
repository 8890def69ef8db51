// The correction controller's share of the stack: list values previewed and
// committed as one step, the reset of one filter with its texts, the default
// filter of a new image, and the name of a single-filter result.
#include "StackFixture.h"

#include "common/ApplicationConfiguration.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "dynamicFilters/FilterModel.h"

#include "IImageContainer.h"

#include <testsupport/QtMessageCapture.h>

#include <QJsonArray>

namespace dynamicfilters_test {
namespace {

namespace helper = ui::filter::dynamicActiveFilterHelper;

constexpr const char* kVignette = "DarkenLightenCenter";

class CorrectionControllerStack : public StackController {
protected:
    // Reads one engine value of a stacked filter. The dictionary is nested: the outer key is the
    // filter's engine key, the inner one the parameter. The row must be on the stack, since the
    // model pointer is used without a check.
    double value(int row, const char* key) const
    {
        const auto* filter = controller->getFilterModel(row);
        return filter->getEngineValues(false, false)
            .GetValueForKey(filter->basicInfo().engineKey.toStdString())
            .AsDictionary()
            .GetValueForKey(key)
            .AsDouble();
    }
};

TEST_F(CorrectionControllerStack, AListValueIsPreviewedThenCommittedAsOneStep)
{
    controller->filterButtonClicked(named(kVignette));
    // The filter is switched off first, so that the preview has to switch it on and the restore
    // has to switch it off again.
    owner.owner->setDynamicFilterEnabled(0, false);
    const auto steps = owner.steps();
    // The last argument decides: true previews the value, false commits it. The preview changes
    // the engine value from 40 to 55 and enables the filter, but leaves the history as it was.
    owner.owner->setDynamicFilterListValue("Vignette", "Size", 0, 0, 2, 55, true);
    EXPECT_EQ(value(0, "vigSize"), 55);
    EXPECT_TRUE(controller->isFilterEnabled(0));
    // Drops the preview: the size returns to 40, the filter is disabled again, and the step list
    // is the same as before.
    owner.owner->restoreCachedParametersPreset();
    EXPECT_EQ(value(0, "vigSize"), 40);
    EXPECT_FALSE(controller->isFilterEnabled(0));
    EXPECT_EQ(owner.steps(), steps);

    // A preview of 55 is followed by a commit of 60. The commit stores two steps, first the
    // enabling and then the value; the previewed 55 appears in neither.
    owner.owner->setDynamicFilterListValue("Vignette", "", 0, 0, 2, 55, true);
    owner.owner->setDynamicFilterListValue("Vignette", "", 0, 0, 2, 60, false);
    EXPECT_EQ(owner.steps().mid(steps.size()), (QList<int>{HistoryCommandController::DYNAMIC_FILTER_ENABLE,
                                                            HistoryCommandController::FILTER_PARAM}));
    // With an empty second argument the step takes its text from the first one.
    EXPECT_EQ(lastStep()->displayText(), "Vignette");
    EXPECT_EQ(lastStep()->value().toString(), "60");
    // Undoes the value step alone. The size goes back to 40, the value before the preview, not to
    // 55. The filter stays enabled because enabling it was a step of its own.
    owner.services->history->undo();
    EXPECT_EQ(value(0, "vigSize"), 40);
    EXPECT_TRUE(controller->isFilterEnabled(0));
}

TEST_F(CorrectionControllerStack, ADropDownPresetNeedsAFilterAndAPreset)
{
    testsupport::QtMessageCapture messages;
    // The stack is still empty, so row 0 has no filter model. The call has to end with a warning
    // there; the second call gets past this point and fails on the unknown preset instead.
    owner.owner->setDynamicFilterDropdownPreset(0, "mode", "Soft", false);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "No filter model"));
    controller->filterButtonClicked(named(kVignette));
    const auto steps = owner.steps();
    owner.owner->setDynamicFilterDropdownPreset(0, "mode", "No such preset", false);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "No preset parameters"));
    EXPECT_EQ(owner.steps(), steps);
}

// The description without its control-points group.
::common::db::filter::BasicInfo withoutPoints(::common::db::filter::BasicInfo info)
{
    QJsonArray items;
    // Works on a copy of info, and the filtered array must be inserted into the scheme again to
    // take effect. The order of the remaining items is kept.
    for (const QJsonValue& item : info.scheme.value("items").toArray())
        if (item.toObject().value("uiType") != QLatin1String("ControlPoints"))
            items.append(item);
    info.scheme.insert("items", items);
    return info;
}

TEST_F(CorrectionControllerStack, AResetKeepsTheEnabledFlagAndIsOneStep)
{
    // Without the control-points group there are no local adjustments to keep or delete, which is
    // why the step text below is the plain "Reset filter".
    controller->filterButtonClicked(withoutPoints(named(kVignette)));
    owner.owner->setDynamicFilterListValue("Vignette", "Size", 0, 0, 2, 70, false);
    // Disabled after the value was set, because committing a value enables the filter, and before
    // the steps are copied, so that neither change is counted for the reset.
    owner.owner->setDynamicFilterEnabled(0, false);
    const auto steps = owner.steps();
    owner.owner->resetDynamicFilter(0, false);
    EXPECT_EQ(value(0, "vigSize"), 40);
    EXPECT_FALSE(controller->isFilterEnabled(0));
    EXPECT_EQ(owner.steps().mid(steps.size()), QList<int>{HistoryCommandController::FILTER_RESET});
    EXPECT_EQ(lastStep()->displayText(), "Reset filter");
    // The step is filed under the filter's name in capitals.
    EXPECT_EQ(lastStep()->getCategory(), named(kVignette).name.toUpper());
    owner.services->history->undo();
    EXPECT_EQ(value(0, "vigSize"), 70);
}

// A filter with local adjustments keeps its own opacity when they are kept,
// also while another filter is the active one.
TEST_F(CorrectionControllerStack, KeepingLocalAdjustmentsKeepsTheFiltersOpacity)
{
    // The filter ships with a control-points group.
    controller->filterButtonClicked(named(kVignette));
    controller->filterButtonClicked(named("Glow"));
    // The opacity setter works on the active filter, so the vignette at row 0 is made active again
    // after Glow was added at row 1. It takes percent, while getFilterOpacity() gives a fraction:
    // 40 is read back as 0.4.
    controller->setActiveFilterIndex(0);
    controller->setActiveFilterOpacity(40);
    owner.owner->setDynamicFilterListValue("Vignette", "Size", 0, 0, 2, 70, false);
    // Glow becomes active before the resets, so an opacity taken from the active filter instead of
    // row 0 would be noticed.
    controller->setActiveFilterIndex(1);
    const float glowOpacity = static_cast<float>(controller->getFilterOpacity(1));

    // Keeping has to be tried first: the reset that deletes the adjustments sets the opacity to
    // 1.0, and nothing would be left to keep. The size goes to 40 both times, and Glow's opacity
    // and the active index stay untouched.
    for (const bool keep : {true, false}) {
        owner.owner->resetDynamicFilter(0, keep);
        EXPECT_EQ(value(0, "vigSize"), 40) << keep;
        EXPECT_NEAR(controller->getFilterOpacity(0), keep ? 0.4 : 1.0, 1e-6) << keep;
        EXPECT_EQ(controller->getFilterOpacity(1), glowOpacity);
        EXPECT_EQ(controller->activeFilterIndex(), 1);
        EXPECT_EQ(lastStep()->displayText(), keep ? "Reset filter (keep Local adjustments)"
                                                  : "Reset filter (delete Local adjustments)");
    }
}

TEST_F(CorrectionControllerStack, ASingleFilterNamesTheResult)
{
    // The name is empty both for an empty stack and for two filters; with exactly one it is the
    // filter's name followed by the application's in brackets.
    EXPECT_EQ(owner.owner->getAppliedFilterName(), "");
    controller->filterButtonClicked(named(kVignette));
    const QString application = ui::common::ApplicationConfiguration::instance().appDisplayName();
    EXPECT_EQ(QString::fromStdString(owner.owner->getAppliedFilterName()),
              named(kVignette).name + " (" + application + ")");
    controller->filterButtonClicked(named("Glow"));
    EXPECT_EQ(owner.owner->getAppliedFilterName(), "");
}

TEST_F(CorrectionControllerStack, RandomizeRequestsWithinASecondAreOneStepAtTheLastLevel)
{
    controller->filterButtonClicked(named(kVignette));
    const auto steps = owner.steps();
    const auto before = controller->getDictionaryArray({}, false, false);
    // A fixed seed makes the random values the same on each run, so the comparison with the
    // earlier state does not depend on chance.
    ui::dynamicFilter::random::Generator::instance().seed(7);
    owner.owner->randomize(ui::dynamicFilter::random::Full);
    owner.owner->randomize(ui::dynamicFilter::random::Strong);
    // Neither request has stored anything yet. The step comes later from the event loop, so the
    // test waits for it, for up to five seconds.
    EXPECT_EQ(owner.steps(), steps);
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.steps().size() > steps.size(); }, 5000));
    EXPECT_EQ(owner.steps().mid(steps.size()), QList<int>{HistoryCommandController::VARY});
    // The second request, Strong, replaces the first. The stack still holds the same filter, and
    // only its values have changed.
    EXPECT_EQ(stack(), std::vector<std::uint64_t>{named(kVignette).index}); // not a Full choice
    EXPECT_FALSE(controller->getDictionaryArray({}, false, false) == before);
    // One undo takes back everything, since both requests ended up in a single step.
    owner.services->history->undo();
    EXPECT_TRUE(controller->getDictionaryArray({}, false, false) == before);
}

// The list read again from the database (after a takeover marked
// favourites) still shows which filters are stacked.
TEST_F(CorrectionControllerStack, ReloadingTheListKeepsTheStackedFiltersMarked)
{
    controller->filterButtonClicked(named(kVignette));
    // The database index of the filter is used as its row in the list.
    const int row = static_cast<int>(named(kVignette).index);
    // Checks the length first, because this is also polled while the list is being reloaded and
    // may be shorter than the row.
    const auto applied = [&] {
        return filters->filtersCount() > row &&
               filters->model().index(row).data(ui::preset::FiltersDBModel::AppliedRole).toBool();
    };
    ASSERT_TRUE(applied());
    owner.owner->reloadDynamicFilters();
    EXPECT_TRUE(QTest::qWaitFor(applied));
    // The row must still belong to the same filter after the reload; otherwise the mark would say
    // nothing about the vignette.
    EXPECT_EQ(filters->model().index(row).data(ui::preset::FiltersDBModel::EngineKeyRole).toString(), kVignette);
}

// The correction controller marks stacked filters used by their list row;
// a row the list does not have changes nothing.
TEST_F(CorrectionControllerStack, MarkingARowOutsideTheListChangesNothing)
{
    const int rows = filters->filtersCount();
    // Valid rows end at rows - 1, so both this row and the one in the selection lie past the end.
    // The calls must return normally and add no rows.
    filters->setLastUsingTime(rows + 5);
    QMap<std::size_t, bool> selection{{static_cast<std::size_t>(rows + 7), true}};
    filters->updateFiltersSelection(selection);
    EXPECT_EQ(filters->filtersCount(), rows);
}

TEST_F(UniqueStackController, ANewImageStartsWithTheDefaultFilter)
{
    // The parameters are an empty object and name no filter, so the one found on the stack
    // afterwards is the default.
    owner.owner->prepareInitialState("{}", vel::plugin::logic::IImageContainer::ParamsSource::FromFile);
    ASSERT_EQ(controller->filtersCount(), 1);
    EXPECT_EQ(controller->getFilterInfo(0).engineKey, "FerrikGlobalAdjustments");
    // The default filter cannot be removed while it is alone on the stack.
    EXPECT_TRUE(controller->removeFilterBlocked());
    EXPECT_EQ(owner.steps().back(), HistoryCommandController::INITIAL_STATE);
    // A second initial state must not stack another default filter on top of the first.
    owner.owner->prepareInitialState("{}", vel::plugin::logic::IImageContainer::ParamsSource::FromFile);
    EXPECT_EQ(controller->filtersCount(), 1);
}

} // namespace
} // namespace dynamicfilters_test
