// The controller's state in the corrections: written and read back whole,
// read leniently from stored data, the display-only mask list, and the
// classic adjustments moved into the advanced controller.
#include "ControllerFixture.h"

#include "ValueToJson.h"

#include <orvengine/Engine.h>
#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <set>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;

// The ids come in row order, so back() is the id of the last row in the list.
std::vector<int> ids(const LocalAdjustmentsController& controller)
{
    std::vector<int> result;
    for (const LocalAdjustment& la : controller.getModel().rows())
        result.push_back(la.id);
    return result;
}

// Keeps the given order, because the result is compared with stored arrays such as the selection.
Orv::ValueArray intArray(const std::vector<int>& values)
{
    Orv::ValueArray array;
    for (const int value : values)
        array.Append(Orv::Value(static_cast<std::int32_t>(value)));
    return array;
}

// Each test starts from controllers without this state and calls buildClassicState() when it needs
// the four adjustments; until then the four ids are 0.
class StateTest : public ControllerTest {
protected:
    // Three points, two grouped, one renamed, and a line: the classic controller's state.
    void buildClassicState()
    {
        a = addAt(*classic, PositivePoint, {0.2, 0.2});
        b = addAt(*classic, PositivePoint, {0.4, 0.2});
        c = addAt(*classic, PositivePoint, {0.6, 0.2});
        line = addAt(*classic, PositiveLine, {0.5, 0.7});
        classic->storeHistoryCommand();
        classic->rename(c, "Sky");
        // The simple selection starts with the first point alone and the second one is added to
        // it. Grouping then yields one group kept under a, with the members a and b in that order.
        classic->selectLocalAdjustment(a, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
        classic->selectLocalAdjustment(b, true, LocalAdjustmentSelectTypeClass::AddSelect);
        classic->groupSelectedLocalAdjustments();
        // One inked adjustment is needed so that the inking flags and the mask list have something
        // to show.
        classic->setLocalAdjustmentInking(line, true);
    }
    int a = 0, b = 0, c = 0, line = 0;
};

TEST_F(StateTest, WrittenStateReadsBackIntoTheSameAdjustmentsGroupsAndCounters)
{
    buildClassicState();
    // The state has two halves, the adjustments themselves and the dictionary of selection,
    // groups, names and counters. Reading it back needs both, taken at the same moment.
    const Orv::ValueArray cps = classic->getLocalAdjustmentsParameters();
    const Orv::Dictionary ui = classic->getUIParams(false);
    EXPECT_EQ(ui.GetValueForKey("SelectedCpIds").AsValueArray(), intArray({a, b}));
    // The counters hold the next free number: one group gives 2, three points give 4 and one line
    // gives 2. Renaming the third point does not give its number back.
    EXPECT_EQ(ui.GetValueForKey("GroupNextInd").AsInt(), 2);
    EXPECT_EQ(ui.GetValueForKey("ControlPointNextInd").AsInt(), 4);
    EXPECT_EQ(ui.GetValueForKey("ControlLineNextInd").AsInt(), 2);
    // Grouping must not lose the name a point had before, so it is stored under the point's id
    // written as text.
    EXPECT_EQ(ui.GetValueForKey("GroupRealNames").AsDictionary().GetValueForKey(std::to_string(a)).AsString(),
              "Control Point 1");

    // A copy, not a reference: the rows must outlive the reset() that empties the model.
    const std::vector<LocalAdjustment> written = classic->getModel().rows();
    classic->reset();
    EXPECT_EQ(classic->localAdjustmentsCount(), 0);
    classic->applyUIParams(cps, ui);
    // Stops the test on a different size, since the loop below indexes both lists with the same i.
    ASSERT_EQ(classic->getModel().rows().size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE(classic->getModel().rows()[i] == written[i]) << written[i].name.toStdString();
    EXPECT_EQ(classic->getModel().getGroups().at(a), (std::deque<int>{a, b}));
    EXPECT_EQ(classic->getModel().getSavedNames().at(a), "Control Point 1");
    EXPECT_TRUE(classic->getIsUngroupingPossible());
    // Writing once more must give an equal dictionary, which also covers the entries that are not
    // checked one by one.
    EXPECT_EQ(classic->getUIParams(false), ui);
    // New ones continue the numbering.
    EXPECT_EQ(row(*classic, addAt(*classic, PositivePoint, {0.5, 0.5})).name, "Control Point 4");
    // The ids go on as well: the line was the last of the four, so the new point gets the id after
    // it.
    EXPECT_EQ(ids(*classic).back(), line + 1);

    // Without inking, every "Inking" is false.
    for (const Orv::Value& info : classic->getUIParams(true).GetValueForKey("CPsInfo").AsValueArray())
        EXPECT_FALSE(info.AsDictionary().GetValueForKey("Inking").AsBool());
}

TEST_F(StateTest, MissingCountersCountTheKindAndAnEmptyListStartsOver)
{
    buildClassicState();
    const Orv::ValueArray cps = classic->getLocalAdjustmentsParameters();
    Orv::Dictionary ui = classic->getUIParams(false);
    // Removes only the counters; the adjustments and the groups stay in the stored state.
    for (const char* key : {"ControlPointNextInd", "ControlLineNextInd", "GroupNextInd"})
        ui.RemoveValueForKey(key);
    classic->applyUIParams(cps, ui);
    const Orv::Dictionary read = classic->getUIParams(false);
    // Without a stored counter the next number is the count of that kind plus one: three points
    // give 4, one line gives 2. The renamed point counts too.
    EXPECT_EQ(read.GetValueForKey("ControlPointNextInd").AsInt(), 4);
    EXPECT_EQ(read.GetValueForKey("ControlLineNextInd").AsInt(), 2);
    // The group counter is not derived from the groups present: it falls back to 1 although one
    // group was stored.
    EXPECT_EQ(read.GetValueForKey("GroupNextInd").AsInt(), 1);

    advanced->applyUIParams({}, {});
    // With nothing read, the first id is 1000 in the advanced controller and 1 in the classic one.
    // The classic one held four adjustments before, so its id counter really went back.
    EXPECT_EQ(addAt(*advanced, EllipticalPoint, {0.5, 0.5}), 1000);
    classic->applyUIParams({}, {});
    EXPECT_EQ(addAt(*classic, PositivePoint, {0.5, 0.5}), 1);
}

// Stored adjustments come from files, the host and pastes: their shapes and
// sliders are kept within what the editors make, each change logged, so
// that the engine renders them instead of refusing every render.
TEST_F(StateTest, StoredShapesAndSlidersAreKeptWithinTheEditorsRanges)
{
    // Each number of the ellipse except its points lies outside what is accepted: a radius too
    // large, a negative one, more than a full turn and a selectivity of 900.
    const Orv::ValueArray cps = vel::ValueFromJson(R"([{"Id": "1000", "Corrections": {}, "Geometry": [
        {"Type": "Background", "MaskValue": 0},
        {"Type": "RadialGradient", "Center": [0.5, 0.5], "ReferenceColorPoint": [0.5, 0.5], "Radius": 50,
         "RadiusOfSecondAxis": -2, "AngleOfSecondAxis": 400, "LuminanceSelectivity": 900}]}])")
                                    .AsValueArray();
    ASSERT_EQ(cps.Count(), 1u);
    // Has to exist before the state is applied, because the warnings are logged during that call.
    testsupport::QtMessageCapture messages;
    advanced->applyUIParams(cps, {});
    ASSERT_EQ(advanced->localAdjustmentsCount(), 1);
    const auto* ellipse = row(*advanced, 1000).geometry.as<EllipsePointGeometry>();
    ASSERT_NE(ellipse, nullptr);
    // The stored 50 is cut to the largest radius and the stored -2 is raised to 0. The angle is
    // wrapped, not cut: 400 - 360 = 40.
    EXPECT_DOUBLE_EQ(ellipse->minorRadius, advanced->getMaxCpRadius());
    EXPECT_DOUBLE_EQ(ellipse->majorRadius, 0.0);
    EXPECT_NEAR(ellipse->rotation, 40.0, 1e-9) << "degrees, within one revolution";
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Stored value 50 of the ellipse's radius is outside"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Stored value 900 of LuminanceSelectivity is outside its range"));

    // Used only as text in the failure message, to show what the engine refused.
    const vel::Json written = vel::ValueToJson(Orv::Value(advanced->getLocalAdjustmentsParameters()));
    Orv::Dictionary corrections;
    corrections.SetValueForKey("LocalParametersV2", Orv::Value(advanced->getLocalAdjustmentsParameters()));
    std::string reason;
    // Closes the circle: the corrected values, written out again, must pass the engine's own
    // validation.
    EXPECT_TRUE(Orv::Engine::ValidateParameters(corrections, reason)) << reason << "\n" << written.dump();
}

TEST_F(StateTest, StoredSelectionAndGroupsKeepOnlyTheIdsThatWereRead)
{
    buildClassicState();
    const Orv::ValueArray cps = classic->getLocalAdjustmentsParameters();
    Orv::Dictionary ui = classic->getUIParams(false);
    // A selection and groups that name adjustments the list does not hold (4711)
    // or holds once though named twice.
    ui.SetValueForKey("SelectedCpIds", Orv::Value(intArray({4711, a, a})));
    Orv::ValueArray groups;
    // The first group loses its unknown member and stays as a and b. The second is named after an
    // unknown id and must vanish whole, although its member c exists.
    for (const auto& [main, members] : std::vector<std::pair<int, std::vector<int>>>{
             {a, {a, 4711, b}}, {4711, {4711, c}}}) {
        // Each group is stored as a dictionary with a single key, the main id as text, holding the
        // list of members.
        Orv::Dictionary group;
        group.SetValueForKey(std::to_string(main), Orv::Value(intArray(members)));
        groups.Append(Orv::Value(group));
    }
    ui.SetValueForKey("Groups", Orv::Value(groups));
    classic->applyUIParams(cps, ui);

    const LocalAdjustmentsModel& model = classic->getModel();
    EXPECT_EQ(model.selectionVector(), (std::vector<int>{a}));
    EXPECT_EQ(model.getGroups().size(), 1u);
    EXPECT_EQ(model.getGroups().at(a), (std::deque<int>{a, b}));
    // c was named only in the dropped group, so it must not be left marked as grouped.
    EXPECT_EQ(row(*classic, c).kind, LocalAdjustment::REGULAR);
    // The selection is held twice, as a list and as a flag on each row, and the two must agree
    // after reading.
    for (const LocalAdjustment& la : model.rows())
        EXPECT_EQ(la.selected, la.id == a);
    // The repeated id counts once, and b is not selected merely by being in the same group as a.
    EXPECT_EQ(classic->getSelectedCpAmount(), 1);
}

TEST_F(StateTest, TheMaskListHoldsTheInkedEnabledOnesAsText)
{
    buildClassicState();
    // Now c and the line are both inked, but c is switched off next, so it tells the two
    // conditions apart: only the line may be listed.
    classic->setLocalAdjustmentInking(c, true);
    classic->activateLocalAdjustment(c, false);
    Orv::Dictionary corrections;
    Orv::ValueArray classicCps = classic->getLocalAdjustmentsParameters();
    corrections.SetValueForKey("LocalParameters", Orv::Value(classicCps));
    classic->addRasterizationMaskArray(corrections, classic->getUIParams(false), std::string(), {});
    Orv::ValueArray expected;
    // The list holds ids as text, unlike the selection, which stores them as integers.
    expected.Append(Orv::Value(std::to_string(line)));
    EXPECT_EQ(corrections.GetValueForKey("RasterizationMaskArray").AsValueArray(), expected);

    classic->setInkingForAllLocalAdjustments(false);
    // Uses the same dictionary again, so the earlier entry has to be replaced: the key stays
    // present and its array is empty.
    classic->addRasterizationMaskArray(corrections, classic->getUIParams(false), std::string(), {});
    EXPECT_TRUE(corrections.GetValueForKey("RasterizationMaskArray").IsValid());
    EXPECT_TRUE(corrections.GetValueForKey("RasterizationMaskArray").AsValueArray().Empty());
}

TEST_F(StateTest, ConvertedClassicAdjustmentsNeverShareAnIdOrANameWithNewOnes)
{
    buildClassicState();
    // The advanced controller already holds one of its own, id 1000.
    addAt(*advanced, EllipticalPoint, {0.8, 0.8});
    // Created after the advanced controller's own point was added, so the four signals belong to
    // the four converted adjustments.
    QSignalSpy added(advanced, &LocalAdjustmentsController::localAdjustmentAdded);
    advanced->insertLAs(classic->getModel().rows(), classic->getModel().getNamesForMigration());
    ASSERT_EQ(added.size(), 4);
    for (const auto& signal : added)
        EXPECT_TRUE(signal.at(1).toBool());
    // Each classic id is moved up by 1000, which keeps clear of the existing 1000. Grouped points
    // take the group's name and their place in it, while a single one keeps its own name.
    EXPECT_EQ(row(*advanced, 1000 + a).name, "Group 1 1");
    EXPECT_EQ(row(*advanced, 1000 + b).name, "Group 1 2");
    EXPECT_EQ(row(*advanced, 1000 + c).name, "Sky");
    // The kind is converted along with the id: the classic positive line arrives as an axial line.
    EXPECT_EQ(row(*advanced, 1000 + line).geometry->type(), AxialLine);

    const int next = addAt(*advanced, EllipticalPoint, {0.5, 0.5});
    const int after = addAt(*advanced, AxialLine, {0.5, 0.5});
    advanced->storeHistoryCommand();
    const std::vector<int> all = ids(*advanced);
    // A set drops repeats, so equal sizes mean that no id occurs twice.
    EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size()) << "ids repeat";
    // The id counter must have moved past the highest converted id. It is shared by the kinds, so
    // the line added next gets the following number.
    EXPECT_GT(next, 1000 + line);
    EXPECT_EQ(after, next + 1);
    // The converted line was Control Line 1: the next line is numbered after it.
    EXPECT_EQ(row(*advanced, after).name, "Control Line 2");
}

} // namespace
} // namespace localadjustments_test
