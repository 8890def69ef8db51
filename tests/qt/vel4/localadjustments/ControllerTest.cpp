// The controller of local adjustments over a real correction controller and
// history: creation and numbering, the one step of each gesture and edit
// with its text, and undo and redo that give back the exact corrections.
#include "ControllerFixture.h"
#include "HeldKey.h"

#include "controlPoint/Geometry.h"

#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using CommandID = ui::history::HistoryCommandController::CommandID;

// The names in row order, which is the order of adding in the test that compares them.
std::vector<QString> namesIn(const LocalAdjustmentsController& controller)
{
    std::vector<QString> names;
    for (const LocalAdjustment& la : controller.getModel().rows())
        names.push_back(la.name);
    return names;
}

// A slider that does not exist gives NaN, which equals nothing, not even itself, so a misspelt
// name fails an EXPECT_EQ instead of passing as some value.
double slider(const LocalAdjustment& la, const char* name)
{
    for (const auto& s : la.sliders)
        if (s.info->name == QLatin1String(name))
            return s.value;
    return std::nan("");
}

TEST_F(ControllerTest, NewAdjustmentsAreNumberedPerKindFromTheirControllersFirstId)
{
    // The fixture leaves these null if the factory was not asked for them, so the test ends here
    // rather than dereference null.
    ASSERT_NE(classic, nullptr);
    ASSERT_NE(advanced, nullptr);
    // Each controller counts its own ids over all its kinds: the advanced one from 1000, the
    // classic one from 1.
    EXPECT_EQ(addAt(*advanced, EllipticalPoint, {0.2, 0.2}), 1000);
    EXPECT_EQ(addAt(*advanced, EllipticalPoint, {0.3, 0.2}), 1001);
    EXPECT_EQ(addAt(*advanced, AxialLine, {0.4, 0.2}), 1002);
    // Ends the line's gesture, so that its step is recorded as number 2, ahead of the next
    // point's.
    advanced->storeHistoryCommand();
    EXPECT_EQ(addAt(*advanced, EllipticalPoint, {0.5, 0.2}), 1003);
    // Names count per kind while ids do not: the line took 1002, so the third point has id 1003
    // but is called Control Point 3.
    EXPECT_EQ(namesIn(*advanced),
              (std::vector<QString>{"Control Point 1", "Control Point 2", "Control Line 1", "Control Point 3"}));
    EXPECT_EQ(addAt(*classic, PositivePoint, {0.5, 0.5}), 1);
    // Points are added at once; a line once the gesture that draws it ends.
    EXPECT_EQ(steps(), (QList<int>{CommandID::CP_ADD, CommandID::CP_ADD, CommandID::CP_ADD, CommandID::CP_ADD,
                                   CommandID::CP_ADD}));
    EXPECT_EQ(stepText(2), "Add Control Line 1");
    // The new one is the only selected one.
    EXPECT_EQ(advanced->getModel().selectionVector(), (std::vector<int>{1003}));

    // Not among the classic kinds: refused, and the mode stays off.
    testsupport::QtMessageCapture messages;
    classic->resetAddingLocalAdjustment(LuminosityMask);
    EXPECT_EQ(classic->getAddingLocalAdjustment(), None);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Adding LuminosityMask is not allowed in this plugin!"));
    // With no kind being added, a click creates nothing and the id returned is -1.
    EXPECT_EQ(classic->addLocalAdjustment(QPointF(10, 10)), -1);
}

TEST_F(ControllerTest, EachGestureIsOneStepAndUndoRedoGiveBackTheExactCorrections)
{
    // The corrections before and after each step.
    std::vector<std::pair<Orv::Dictionary, Orv::Dictionary>> states;
    // Each call has to leave exactly one step in the history, because the loops at the end use the
    // same index for a step and for its pair of states.
    const auto step = [&](const std::function<void()>& edit) {
        const Orv::Dictionary before = state();
        edit();
        states.emplace_back(before, state());
    };
    int first = 0;
    int second = 0;
    step([&] { first = addAt(*advanced, EllipticalPoint, {0.2, 0.3}); });
    // The click that adds deselects first; that is no step.
    advanced->deselectAllLocalAdjustments();
    step([&] { second = addAt(*advanced, EllipticalPoint, {0.6, 0.3}); });

    // A drag of many moves is one step.
    auto* ellipses = advanced->getGeometries()->getEllipseControlPoint();
    // Nothing is recorded by the moves themselves; storeHistoryCommand closes the drag, and
    // without it the five moves would not yet be a finished step.
    step([&] {
        for (int move = 1; move <= 5; ++move)
            ellipses->moveCenterPoint(second, navigator->mapNormalizedToPreview({0.6, 0.3 + 0.02 * move}));
        advanced->storeHistoryCommand();
    });
    // Each move names an absolute target, so the last one decides: 0.3 + 0.02 * 5 = 0.4.
    EXPECT_NEAR(row(*advanced, second).geometry->center().y(), 0.4, 1e-6);

    // A slider on the first of two selected ones moves both, in one step.
    advanced->selectLocalAdjustment(first, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    // The order of selecting matters for the text of the step, which lists Control Point 1 before
    // Control Point 2.
    advanced->selectLocalAdjustment(second, true, LocalAdjustmentSelectTypeClass::AddSelect);
    step([&] {
        // Opens the step before the first change and gives it a starting value of 0; the edits up
        // to storeHistoryCommand fall into it, and it ends with the value reached, 100, not the
        // 500 asked for.
        advanced->createParameterHistoryCommand(first, "Brightness", 0, "%");
        advanced->setLocalAdjustmentParameter(first, "brightness", 10);
        advanced->setLocalAdjustmentParameter(first, "brightness", 25);
        advanced->setLocalAdjustmentParameter(first, "brightness", 500); // past the range
        advanced->storeHistoryCommand();
    });
    EXPECT_EQ(slider(row(*advanced, first), "brightness"), 100);
    EXPECT_EQ(slider(row(*advanced, second), "brightness"), 100);

    step([&] { ASSERT_TRUE(advanced->rename(second, "  Sky ")); });
    // False deletes at once; called without an argument, the same method asks in a popup first.
    step([&] { advanced->removeSelectedLocalAdjustments(false); });
    EXPECT_EQ(advanced->localAdjustmentsCount(), 0);

    ASSERT_EQ(steps(), (QList<int>{CommandID::CP_ADD, CommandID::CP_ADD, CommandID::CP_POSITION, CommandID::CP_PARAM,
                                   CommandID::CP_RENAME, CommandID::CP_DELETE}));
    EXPECT_EQ(stepText(2), "Move Control Point 2");
    EXPECT_EQ(stepText(3), "Brightness of Control Point 1, Control Point 2");
    EXPECT_EQ(stepValue(3), "100%") << "the value the slider took";
    EXPECT_EQ(stepText(4), "Rename Control Point 2 to Sky");
    EXPECT_EQ(stepText(5), "Delete Control Point 1, Sky");

    // Undoing step 5 must give the state before it, and so on down to step 0; the second loop
    // climbs back and compares with the states after each step.
    for (int done = 5; done >= 0; --done) {
        undo();
        EXPECT_TRUE(state() == states[done].first) << "undo of " << done;
    }
    for (int done = 0; done <= 5; ++done) {
        redo();
        EXPECT_TRUE(state() == states[done].second) << "redo of " << done;
    }
    // The numbering goes on after the restored ones; deleted ids are not reused.
    undo();
    EXPECT_EQ(addAt(*advanced, EllipticalPoint, {0.5, 0.5}), 1002);
    // Undoing the deletion brought back ids 1000 and 1001. The new name takes number 3 although
    // the second point is now called Sky and no row holds Control Point 2.
    EXPECT_EQ(row(*advanced, 1002).name, "Control Point 3");
}

TEST_F(ControllerTest, ASliderValueThatIsNotFiniteIsRefused)
{
    const int id = addAt(*advanced, EllipticalPoint, {0.5, 0.5});
    const double before = slider(row(*advanced, id), "brightness");
    const QList<int> done = steps();
    // A finite value past the range is cut to the range, as 500 becomes 100 in the gesture test.
    // NaN and the infinities are refused instead: the call returns false, the slider keeps its
    // value and no step is made.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_FALSE(advanced->setLocalAdjustmentParameter(id, "brightness", bad)) << bad;
    EXPECT_EQ(slider(row(*advanced, id), "brightness"), before);
    EXPECT_EQ(steps(), done);
}

TEST_F(ControllerTest, TheFirstTouchSwitchesTheLocalAdjustmentsOnWithAStepOfItsOwn)
{
    // The fixture has already switched the adjustments on, so they are switched off again, without
    // a step, for the first click to find them off.
    correction->setLocalParametersEnabledSilently(false);
    addAt(*advanced, EllipticalPoint, {0.2, 0.2});
    EXPECT_TRUE(correction->localParametersEnabled());
    addAt(*advanced, EllipticalPoint, {0.4, 0.2});
    // Two clicks give three steps: the first click records the switching on and then its own add,
    // the second click just its add.
    ASSERT_EQ(steps().size(), 3);
    EXPECT_NE(steps()[0], CommandID::CP_ADD);
    EXPECT_EQ(steps().mid(1), (QList<int>{CommandID::CP_ADD, CommandID::CP_ADD}));
}

TEST_F(ControllerTest, GroupingNamesGroupsAndKeepsTheMembersNames)
{
    const int a = addAt(*classic, PositivePoint, {0.2, 0.2});
    const int b = addAt(*classic, PositivePoint, {0.4, 0.2});
    const int c = addAt(*classic, PositivePoint, {0.6, 0.2});
    const int line = addAt(*classic, PositiveLine, {0.6, 0.6});
    // Closes the line's gesture, so the four adds are steps 0 to 3 and the grouping below is step
    // 4.
    classic->storeHistoryCommand();

    classic->selectLocalAdjustment(a, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    classic->selectLocalAdjustment(line, true, LocalAdjustmentSelectTypeClass::AddSelect);
    EXPECT_FALSE(classic->getIsGroupingPossible()) << "a point and a line";

    // SimpleSelect replaces the earlier selection, which drops the line. Selecting b before a
    // makes b the main row of the group and puts Control Point 2 first in the step's text.
    classic->selectLocalAdjustment(b, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    classic->selectLocalAdjustment(a, true, LocalAdjustmentSelectTypeClass::AddSelect);
    EXPECT_TRUE(classic->getIsGroupingPossible());
    EXPECT_EQ(classic->getSelectedGroupTypename(), "Control Points");
    EXPECT_EQ(classic->getSlidersBlockHeader(), "Multiple");
    classic->groupSelectedLocalAdjustments();
    EXPECT_EQ(stepText(4), "Group Control Point 2, Control Point 1 in Group 1");
    EXPECT_EQ(row(*classic, b).name, "Group 1");
    EXPECT_EQ(row(*classic, b).kind, LocalAdjustment::GROUP_MAIN);
    EXPECT_EQ(classic->getSlidersBlockHeader(), "Group 1");

    // A group and one more point: the group grows under its name.
    classic->selectLocalAdjustment(c, true, LocalAdjustmentSelectTypeClass::AddSelect);
    classic->groupSelectedLocalAdjustments();
    EXPECT_EQ(row(*classic, b).name, "Group 1");
    // A group is stored under the id of its main row, with that row first and the others in the
    // order they joined: b and a from the first grouping, then c.
    EXPECT_EQ(classic->getModel().getGroups().at(b), (std::deque<int>{b, a, c}));

    // Activating a member activates the group, in one step.
    classic->activateLocalAdjustment(c, false);
    // The call named c, yet both the main row b and the other member a are switched off with it.
    EXPECT_FALSE(row(*classic, a).active);
    EXPECT_FALSE(row(*classic, b).active);
    EXPECT_EQ(steps().back(), CommandID::CP_DEACTIVATE);

    classic->ungroupSelectedLocalAdjustments();
    EXPECT_EQ(stepText(steps().size() - 1),
              "Ungroup Group 1 into Control Point 2, Control Point 1, Control Point 3");
    // While grouped, b showed the name Group 1; its own name was kept and comes back when the
    // group is dissolved.
    EXPECT_EQ(row(*classic, b).name, "Control Point 2");

    // The advanced controller does not group.
    const int e1 = addAt(*advanced, EllipticalPoint, {0.2, 0.2});
    advanced->selectLocalAdjustment(addAt(*advanced, EllipticalPoint, {0.3, 0.2}), true,
                                    LocalAdjustmentSelectTypeClass::SimpleSelect);
    advanced->selectLocalAdjustment(e1, true, LocalAdjustmentSelectTypeClass::AddSelect);
    // Two selected points of one kind would be groupable in the classic controller, so the
    // unchanged number of steps is due to the controller and not to the selection.
    const int before = steps().size();
    advanced->groupSelectedLocalAdjustments();
    EXPECT_EQ(steps().size(), before);
}

TEST_F(ControllerTest, RenamingKeepsTheDefaultNamesAhead)
{
    const int a = addAt(*classic, PositivePoint, {0.2, 0.2});
    const int b = addAt(*classic, PositivePoint, {0.4, 0.2});
    // Refused are a name another row already has, a name that is empty once its spaces are
    // trimmed, and an id no row has.
    EXPECT_FALSE(classic->rename(a, "Control Point 2")) << "taken";
    EXPECT_FALSE(classic->rename(a, "   "));
    EXPECT_FALSE(classic->rename(4711, "Sky"));
    EXPECT_TRUE(classic->rename(a, "Control Point 7"));
    EXPECT_TRUE(classic->rename(b, "  Group 5 "));
    EXPECT_EQ(row(*classic, b).name, "Group 5");
    // The next default number follows the highest one in use, not the number of points: with a
    // called Control Point 7, the third point becomes number 8.
    EXPECT_EQ(row(*classic, addAt(*classic, PositivePoint, {0.5, 0.5})).name, "Control Point 8");
    classic->selectLocalAdjustment(a, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    classic->selectLocalAdjustment(b, true, LocalAdjustmentSelectTypeClass::AddSelect);
    classic->groupSelectedLocalAdjustments();
    // Group names count the same way and heed plain rows too: b is a point that was merely renamed
    // to Group 5, and still the new group gets number 6.
    EXPECT_EQ(row(*classic, a).name, "Group 6");
}

TEST_F(ControllerTest, DuplicatesSitThirtyPreviewPixelsAwayInsideTheImage)
{
    const int left = addAt(*advanced, EllipticalPoint, {0.2, 0.2});
    const int right = addAt(*advanced, EllipticalPoint, {0.995, 0.5});
    advanced->setLocalAdjustmentParameter(right, "contrast", 40);
    // Adding the right point left it as the one selected, so the selection is now right, then
    // left. The copies and the step's text follow that order, not the order of the rows.
    advanced->selectLocalAdjustment(left, true, LocalAdjustmentSelectTypeClass::AddSelect);
    advanced->copySelectedLocalAdjustments();
    ASSERT_EQ(advanced->localAdjustmentsCount(), 4);
    EXPECT_EQ(stepText(steps().size() - 1), "Duplicate Control Point 2, Control Point 1");
    const auto& rows = advanced->getModel().rows();
    // Rows 0 and 1 are the left and right sources, rows 2 and 3 the copies of right and left, so
    // rows 1 and 2 belong together.
    const QPointF source = navigator->mapNormalizedToPreview(rows[1].geometry->center());
    const QPointF copy = navigator->mapNormalizedToPreview(rows[2].geometry->center());
    // A copy normally goes 30 pixels right and 30 down. From 0.995 the step to the right would
    // leave the image, so the horizontal offset turns to -30 while the vertical one stays 30.
    EXPECT_NEAR(copy.x() - source.x(), -30, 1e-6) << "no room on the right";
    EXPECT_NEAR(copy.y() - source.y(), 30, 1e-6);
    EXPECT_EQ(slider(rows[2], "contrast"), 40);
    EXPECT_EQ(rows[2].name, "Control Point 3");
    // The copies, not the sources, end up selected.
    EXPECT_EQ(advanced->getModel().selectionVector(), (std::vector<int>{rows[2].id, rows[3].id}));
}

TEST_F(ControllerTest, InvertingMakesAMixedSelectionUniformFirst)
{
    const int a = addAt(*advanced, EllipticalPoint, {0.2, 0.2});
    const int b = addAt(*advanced, EllipticalPoint, {0.4, 0.2});
    advanced->selectLocalAdjustment(b, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    advanced->invertSelectedLocalAdjustments();
    advanced->selectLocalAdjustment(b, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    advanced->selectLocalAdjustment(a, true, LocalAdjustmentSelectTypeClass::AddSelect);
    // Here b is inverted and a is not. Flipping each would give a inverted and b plain; instead
    // both end up inverted, and the next call flips them together.
    advanced->invertSelectedLocalAdjustments();
    EXPECT_TRUE(row(*advanced, a).inverted);
    EXPECT_TRUE(row(*advanced, b).inverted);
    advanced->invertSelectedLocalAdjustments();
    EXPECT_FALSE(row(*advanced, a).inverted);
    EXPECT_FALSE(row(*advanced, b).inverted);
    // The first two steps are the adds. Selecting leaves no step, so three calls to invert give
    // exactly three more.
    EXPECT_EQ(steps().mid(2), (QList<int>{CommandID::INVERT_MASK, CommandID::INVERT_MASK, CommandID::INVERT_MASK}));
}

TEST_F(ControllerTest, ADragWithInkingShowsOnlyTheDraggedMaskUntilItEnds)
{
    const int a = addAt(*advanced, EllipticalPoint, {0.2, 0.2});
    const int b = addAt(*advanced, EllipticalPoint, {0.5, 0.2});
    advanced->setLocalAdjustmentInking(a, true);
    auto* ellipses = advanced->getGeometries()->getEllipseControlPoint();
    // The last argument asks for inking during the drag: the mask of b is shown and the one the
    // user had switched on for a is hidden for the time being.
    ellipses->moveCenterPoint(b, navigator->mapNormalizedToPreview({0.5, 0.4}), true);
    EXPECT_FALSE(row(*advanced, a).inking);
    EXPECT_TRUE(row(*advanced, b).inking);
    // Ending the drag puts back the inking flags from before it, so a is inked again and b is not.
    advanced->storeHistoryCommand();
    EXPECT_TRUE(row(*advanced, a).inking);
    EXPECT_FALSE(row(*advanced, b).inking);
}

TEST_F(ControllerTest, HiddenAdjustmentsAreDeselectedAndCannotBeSelectedAtOnce)
{
    addAt(*advanced, EllipticalPoint, {0.2, 0.2});
    addAt(*advanced, EllipticalPoint, {0.5, 0.5});
    advanced->updateLocalAdjustmentsVisibleStatus(false);
    EXPECT_TRUE(advanced->getModel().getSelection().empty());
    for (const LocalAdjustment& la : advanced->getModel().rows())
        EXPECT_FALSE(la.visible);
    advanced->selectAllLocalAdjustments();
    // This rectangle encloses both of the smaller ones used below, which catch one point each, so
    // an empty selection is due to the points being hidden and not to a miss.
    advanced->selectLocalAdjustmentsByRect(QRect(0, 0, 1000, 800), false);
    EXPECT_TRUE(advanced->getModel().getSelection().empty());

    advanced->updateLocalAdjustmentsVisibleStatus(true);
    // The rectangle catches the first only; with Shift it adds to the selection.
    advanced->selectLocalAdjustmentsByRect(QRect(QPoint(100, 100), QPoint(300, 300)), false);
    EXPECT_EQ(advanced->getModel().selectionVector(), (std::vector<int>{1000}));
    // With true the second point joins the first in the selection; the call above, with false, had
    // no need to keep anything.
    advanced->selectLocalAdjustmentsByRect(QRect(QPoint(400, 300), QPoint(600, 500)), true);
    EXPECT_EQ(advanced->getModel().selectionVector(), (std::vector<int>{1000, 1001}));
}

// A panel tells whether the adjustments show as it is made. With none there
// is nothing to redraw: no change is announced (each one costs a render of
// the photograph), but the state told is kept for the adjustments to come.
TEST_F(ControllerTest, ShowingOrHidingNoAdjustmentAnnouncesNoChangeAndKeepsTheState)
{
    QSignalSpy changes(advanced, &ui::controlPoint::ILocalAdjustmentsController::localAdjustmentsChanged);
    // The last value is false, so hidden is the state that the adjustment added below has to take
    // over.
    for (const bool visible : {false, true, false})
        advanced->updateLocalAdjustmentsVisibleStatus(visible);
    EXPECT_EQ(changes.count(), 0);

    const int id = addAt(*advanced, EllipticalPoint, {0.5, 0.5});
    EXPECT_FALSE(row(*advanced, id).visible) << "added while they are hidden";
    // Drops whatever the adding announced, so that the single change counted next comes from
    // showing the adjustment.
    changes.clear();
    advanced->updateLocalAdjustmentsVisibleStatus(true);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(row(*advanced, id).visible);
}

TEST_F(ControllerTest, TheAddingCursorFollowsTheKindAndTheNeutralKeys)
{
    const QString point = ":/app/res/images/controlpoint/cursors/adding-cp.svg";
    const QString line = ":/app/res/images/controlline/cursors/adding-cl.svg";
    const QString ellipse = ":/app/res/images/controlpoint/cursors/adding-ellipse-cp.svg";
    const QString polygon = ":/app/res/images/controlpolygon/cursors/adding_polygon.svg";
    const QString neutral = ":/app/res/images/controlpoint/cursors/adding-ellipse-neutral-cp.svg";
    // Alt makes neutral points only where the application supports it (not here); the other key always.
    constexpr int kAlt = Qt::Key_Alt;
    constexpr int kNeutral = 0x010000E1;
    const struct {
        LocalAdjustmentsController* controller;
        Type type;
        std::optional<int> key;
        QString cursor;
        bool neutralAdding;
    } cases[] = {
        // A point's cursor does not show that it would be added neutral.
        {classic, PositivePoint, std::nullopt, point, false},
        {classic, PositivePoint, kNeutral, point, true},
        {classic, PositiveLine, std::nullopt, line, false},
        {classic, PositiveLine, kNeutral, neutral, true},
        {advanced, EllipticalPoint, std::nullopt, ellipse, false},
        {advanced, EllipticalPoint, kAlt, ellipse, false},
        {advanced, EllipticalPoint, kNeutral, neutral, true},
        {advanced, LuminosityMask, std::nullopt, ellipse, false},
        {advanced, AxialLine, std::nullopt, line, false},
        {advanced, AxialLine, kNeutral, neutral, true},
        {advanced, PositivePolygon, std::nullopt, polygon, false},
        {advanced, PositivePolygon, kNeutral, neutral, true},
        {advanced, None, kNeutral, QString(), true},
    };
    // The table crosses kinds with held keys. Its last row shows that the two answers are
    // independent: with no kind being added there is no cursor, yet the neutral key alone makes
    // isNeutralAdding true.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " key " << c.key.value_or(0));
        c.controller->resetAddingLocalAdjustment(c.type);
        ASSERT_EQ(c.controller->getAddingLocalAdjustment(), c.type);
        // Declared inside the loop so that the held key ends with its case and cannot affect the
        // next one; without a key it stays empty.
        std::optional<HeldKey> held;
        if (c.key)
            held.emplace(*c.key);
        EXPECT_EQ(c.controller->getAddingCursor(), c.cursor);
        EXPECT_EQ(c.controller->isNeutralAdding(), c.neutralAdding);
    }
    advanced->resetAddingLocalAdjustment(None);
}

TEST_F(ControllerTest, TheColorPickerIsAvailableForOneSelectedPointOfAKindThatHasIt)
{
    const int ellipse = addAt(*advanced, EllipticalPoint, {0.2, 0.2});
    const int axial = addAt(*advanced, AxialLine, {0.5, 0.2});
    const int mask = addAt(*advanced, LuminosityMask, {0.8, 0.2});
    const int point = addAt(*classic, PositivePoint, {0.2, 0.6});
    const int line = addAt(*classic, PositiveLine, {0.5, 0.6});
    // The expectations for the classic kinds below hold for this type of adjustments, so it is
    // checked before the table is used.
    ASSERT_EQ(correction->getLaType(), VelCorrectionController::New);
    const struct {
        LocalAdjustmentsController* controller;
        std::vector<int> selected;
        bool available;
    } cases[] = {
        {advanced, {ellipse}, true},
        {advanced, {axial}, true},
        {advanced, {mask}, false},
        {advanced, {ellipse, axial}, false},
        {advanced, {}, false},
        // Of the classic kinds, points with the new adjustments and lines with the classic ones.
        {classic, {point}, true},
        {classic, {line}, false},
    };
    for (const auto& c : cases) {
        // An empty selection has no front element to ask for its kind, so -1 is printed in its
        // place.
        SCOPED_TRACE(testing::Message() << c.selected.size() << " selected of kind "
                                        << (c.selected.empty() ? -1 : row(*c.controller, c.selected.front()).geometry->type()));
        // AddSelect keeps what is already selected, so every case has to start from an empty
        // selection.
        c.controller->deselectAllLocalAdjustments();
        for (const int id : c.selected)
            c.controller->selectLocalAdjustment(id, true, LocalAdjustmentSelectTypeClass::AddSelect);
        EXPECT_EQ(c.controller->getColorPickerAvailable(), c.available);
    }
    QSignalSpy changed(advanced, &LocalAdjustmentsController::colorPickerAvailableChanged);
    advanced->deselectAllLocalAdjustments();
    advanced->selectLocalAdjustment(ellipse, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    advanced->selectLocalAdjustment(mask, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    // The table left the advanced controller with nothing selected, so deselecting changes
    // nothing. The ellipse makes the picker available and the mask takes it away again, which is
    // two signals for three calls.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ControllerTest, DeletingAsksFirstAndOnlyDeleteNowDeletes)
{
    auto& popups = ui::velControls::PopupController::instance();
    // The popup controller is a shared instance that outlives this test, which is why both
    // settings changed here are put back at the end.
    popups.setEnabled(true);
    const int kept = addAt(*advanced, EllipticalPoint, {0.2, 0.2});
    const int deleted = addAt(*advanced, EllipticalPoint, {0.6, 0.2});
    const QList<int> added = steps();

    for (const bool backspace : {false, true}) {
        SCOPED_TRACE(backspace ? "Backspace" : "the delete button");
        // Selected anew in each round, so that both ways of deleting start from the same single
        // adjustment.
        advanced->selectLocalAdjustment(deleted, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
        if (backspace)
            advanced->processBackspaceEvent();
        else
            advanced->removeSelectedLocalAdjustments();
        const ui::velControls::PopupContent* popup = testsupport::shownPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title(), "Warning");
        EXPECT_EQ(popup->text(), "Do you really want to delete all selected Local Adjustments?");
        EXPECT_EQ(testsupport::buttonTexts(*popup), (QStringList{"Delete now", "Cancel"}));
        EXPECT_EQ(advanced->localAdjustmentsCount(), 2) << "nothing goes before the answer";
        // The answer is the position of the button in the list above: 1 is Cancel, 0 is Delete
        // now.
        testsupport::answerPopup(1);
        EXPECT_EQ(advanced->localAdjustmentsCount(), 2);
        EXPECT_EQ(steps(), added);
    }

    // "Do not show again", then "Delete now": the next deletion asks nothing.
    popups.setSettings(services->store.get());
    // No new selection is needed: cancelling left the second point selected, and it is the one
    // that goes.
    advanced->removeSelectedLocalAdjustments();
    ui::velControls::PopupContent* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    // Set before the answer, while the popup is still open.
    popup->setShowAgainValue(false);
    testsupport::answerPopup(0);
    ASSERT_EQ(advanced->localAdjustmentsCount(), 1);
    EXPECT_EQ(advanced->getModel().rows()[0].id, kept);
    EXPECT_EQ(steps(), added + QList<int>{CommandID::CP_DELETE});
    // The deletion emptied the selection's only entry, so the remaining point is selected; this
    // time it goes at once, without a popup.
    advanced->selectLocalAdjustment(kept, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    advanced->removeSelectedLocalAdjustments();
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(advanced->localAdjustmentsCount(), 0);
    // The store belongs to the fixture's services and is destroyed with them, so the shared popup
    // controller must not keep its pointer.
    popups.setSettings(nullptr);
    popups.setEnabled(false);
}

} // namespace
} // namespace localadjustments_test
