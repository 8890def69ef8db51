// The active-filter helpers over the film-effects application's shipped
// filters: named sliders and blur-point flags, the n-th point selector, the
// first switcher and image selector, their defaults and warnings, and writes
// that feed an open parameter edit.
#include "StackFixture.h"

#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "dynamicFilters/FilterModel.h"
#include "dynamicFilters/ParametersModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QJsonArray>

namespace dynamicfilters_test {
namespace {

namespace helper = ui::filter::dynamicActiveFilterHelper;
using testsupport::QtMessageCapture;

const QString kNoActive = QStringLiteral("There is no active Filter model currently set.");

class ActiveFilterHelper : public UniqueStackController {
protected:
    // Clicks the filter and checks by engine key that it became the active one, since the helpers
    // work on the active filter. A failed ASSERT in here leaves this method, not the test that
    // called it.
    void activate(const ::common::db::filter::BasicInfo& info)
    {
        controller->filterClicked(info);
        ASSERT_EQ(controller->getFilterInfo(controller->activeFilterIndex()).engineKey, info.engineKey);
    }
};

// With an empty stack each read falls back to a fixed default and each write returns false, so
// callers need no check of their own beforehand.
TEST_F(ActiveFilterHelper, WithoutActiveFilterEveryReadGivesItsDefault)
{
    ASSERT_EQ(controller->filtersCount(), 0);
    EXPECT_EQ(helper::getActiveFilterModel(*controller), nullptr);
    QtMessageCapture messages;
    EXPECT_EQ(helper::getFilterSliderValue(*controller, "alpha"), 0.0f);
    EXPECT_FALSE(helper::setFilterSliderValue(*controller, "alpha", 3));
    EXPECT_FALSE(helper::getBlurPointValue(*controller, "onoff1"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, kNoActive));
    // This has to be checked before the point is read below: the capture collects messages for the
    // whole test, and that read adds a "does not have" warning of its own.
    EXPECT_FALSE(messages.contains(QtWarningMsg, "does not have"));
    // The default point is the middle of the image in relative coordinates, not (0, 0).
    EXPECT_EQ(helper::getFilterPointValue(*controller, 0), QPointF(0.5, 0.5));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Active filter model does not have PointSelector section. Center "
                                                "should not be requested."));
    EXPECT_EQ(helper::getFilterSwitcherValue(*controller), 0);
    EXPECT_EQ(helper::getFilterUrlValue(*controller), "");
    EXPECT_FALSE(helper::setFilterUrlValue(*controller, "qrc:/a.jpg"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Active filter model does not have ImageSelector section."));
    // Neither the reads nor the refused writes have put a filter on the stack.
    EXPECT_EQ(controller->filtersCount(), 0);
}

TEST_F(ActiveFilterHelper, NamedSlidersAndFlagsAreFoundByExactName)
{
    activate(named("FerrikBokehEllipse"));
    EXPECT_FLOAT_EQ(helper::getFilterSliderValue(*controller, "outerRadiusFactor"), 2.0f);
    EXPECT_TRUE(helper::setFilterSliderValue(*controller, "outerRadiusFactor", 3.5f));
    EXPECT_FLOAT_EQ(helper::getFilterSliderValue(*controller, "outerRadiusFactor"), 3.5f);
    {
        QtMessageCapture messages;
        // A name that differs in case is a miss. The read then gives 0 without a warning, which
        // looks the same as a slider standing at 0; the write tells the two apart through its
        // return value.
        EXPECT_EQ(helper::getFilterSliderValue(*controller, "OuterRadiusFactor"), 0.0f);
        EXPECT_FALSE(helper::setFilterSliderValue(*controller, "OuterRadiusFactor", 1));
        EXPECT_TRUE(messages.empty());
    }
    // The reset goes back to the default from the filter's description, 2.0, and not to the 0 that
    // a missing slider gives.
    EXPECT_TRUE(helper::resetFilterSliderValue(*controller, "outerRadiusFactor"));
    EXPECT_FLOAT_EQ(helper::getFilterSliderValue(*controller, "outerRadiusFactor"), 2.0f);
    EXPECT_EQ(helper::getFilterSwitcherValue(*controller), 0);

    activate(named("MultiDirectionalBlur"));
    EXPECT_FALSE(helper::getBlurPointValue(*controller, "onoff2"));
    // Setting one flag must leave its neighbour alone, so onoff3 is read after onoff2 has been
    // switched on.
    EXPECT_TRUE(helper::setBlurPointValue(*controller, "onoff2", true));
    EXPECT_TRUE(helper::getBlurPointValue(*controller, "onoff2"));
    EXPECT_FALSE(helper::getBlurPointValue(*controller, "onoff3"));
    EXPECT_FALSE(helper::setBlurPointValue(*controller, "angle1", true)); // a slider, not a flag
}

TEST_F(ActiveFilterHelper, TheFirstSectionWithTheNameWins)
{
    // The bokeh filter with its slider section (with "alpha") once more at the end.
    auto info = named("FerrikBokehEllipse");
    // QJsonArray has value semantics: items is a copy, and the longer array takes effect once it
    // is inserted into the scheme again. That must happen before activate(), which builds the
    // filter from info.
    QJsonArray items = info.scheme.value("items").toArray();
    items.append(items.at(6));
    info.scheme.insert("items", items);
    activate(info);
    EXPECT_TRUE(helper::setFilterSliderValue(*controller, "alpha", 90));
    // The copied section brings the slider sections to five. Index 3 is the original with "alpha"
    // and index 4 is the appended copy, so 90 has to land in the former while the latter keeps its
    // default of 0.
    const auto sections = helper::getSectionsForActiveModelByUIType(*controller, "Sliders");
    ASSERT_EQ(sections.size(), 5);
    const auto* filter = helper::getActiveFilterModel(*controller);
    // Reads "alpha" from one given section, past the helper, which would stop at the first match.
    // The section's row serves as index into filter->sections(); the slider is found by its name
    // under UserRole + 1 and its value read under UserRole + 2. front() needs a match, so the
    // section passed in must hold an "alpha" slider.
    const auto alphaOf = [filter](const QModelIndex& section) {
        const auto* items = filter->sections()[static_cast<std::size_t>(section.row())].get();
        return items->match(items->index(0, 0), Qt::UserRole + 1, "alpha", 1, Qt::MatchExactly)
            .front()
            .data(Qt::UserRole + 2)
            .toFloat();
    };
    EXPECT_FLOAT_EQ(alphaOf(sections[3]), 90.0f);
    EXPECT_FLOAT_EQ(alphaOf(sections[4]), 0.0f);
}

TEST_F(ActiveFilterHelper, PointsByTheirIndexAmongTheSelectors)
{
    activate(named("DoubleExposure"));
    // The second point is written and the first read back unchanged, which shows that the index
    // selects one selector and does not fall back to the first.
    EXPECT_TRUE(helper::setFilterPointValue(*controller, QPointF(0.2, 0.7), 1));
    EXPECT_EQ(helper::getFilterPointValue(*controller, 1), QPointF(0.2, 0.7));
    EXPECT_EQ(helper::getFilterPointValue(*controller, 0), QPointF(0.5, 0.5));
    // The filter has two points, so 2 is one past the end and -1 lies before the start. Both reads
    // give the centre, both writes are refused, and the warning names the index, for example "at
    // index: 2".
    for (const int outside : {2, -1}) {
        QtMessageCapture messages;
        EXPECT_EQ(helper::getFilterPointValue(*controller, outside), QPointF(0.5, 0.5));
        EXPECT_FALSE(helper::setFilterPointValue(*controller, QPointF(0.1, 0.1), outside));
        EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("Active filter model does not have PointSelector "
                                                                   "section at index: %1. Center should not be "
                                                                   "requested.")
                                                        .arg(outside)));
    }
    EXPECT_TRUE(helper::resetFilterPointValue(*controller, 1));
    // The default of the second point is the centre too, the same value that a missing selector
    // gives; the true returned by the reset shows that the selector was found.
    EXPECT_EQ(helper::getFilterPointValue(*controller, 1), QPointF(0.5, 0.5));

    EXPECT_TRUE(helper::setFilterUrlValue(*controller, "qrc:/textures/second.jpg"));
    EXPECT_EQ(helper::getFilterUrlValue(*controller), "qrc:/textures/second.jpg");
}

TEST_F(ActiveFilterHelper, AResetFeedsTheOpenEdit)
{
    activate(named("FerrikBokehEllipse"));
    // The value is set before the step list is copied, so 45 is the state the undo has to return
    // to and the write itself is not counted below.
    helper::setFilterSliderValue(*controller, "alpha", 45);
    const auto steps = owner.steps();
    // Opens the edit while alpha stands at 45. The reset then supplies the new value, and
    // storeHistoryCommand() closes the edit as one step. The reset must come between the two
    // calls, or the step would not carry its value.
    controller->createDynamicFilterParameterHistoryCommand(controller->activeFilterIndex(), "", "Angle");
    EXPECT_TRUE(helper::resetFilterSliderValue(*controller, "alpha"));
    controller->storeHistoryCommand();
    // mid(steps.size()) cuts off the steps that existed before, leaving those added since the copy
    // was taken. The one new step holds the default, "0", and undoing it brings back 45.
    EXPECT_EQ(owner.steps().mid(steps.size()), QList<int>{HistoryCommandController::FILTER_PARAM});
    EXPECT_EQ(lastStep()->value().toString(), "0");
    owner.services->history->undo();
    EXPECT_FLOAT_EQ(helper::getFilterSliderValue(*controller, "alpha"), 45.0f);
}

} // namespace
} // namespace dynamicfilters_test
