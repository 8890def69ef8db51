// The gestures on a control point's centre handle, through the real
// controller behind the preview: what a press selects or copies, what the
// drag moves and with which inking, and that a gesture that moves is one
// history step and one that does not move is none.
#include "LocalAdjustmentsFixture.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <QTest>

namespace lawidgets_test {
namespace {

using ui::controlPoint::PositivePoint;

// Each test starts with two positive points, 400 by 200 apart on the image, so a press on a can
// also be judged by what it does to the selection of b.
class PointGestureTest : public LocalAdjustmentsFixture {
protected:
    void SetUp() override
    {
        LocalAdjustmentsFixture::SetUp();
        a = add(PositivePoint, {300, 250});
        b = add(PositivePoint, {700, 450});
    }
    QPointF centerOf(int id) const { return geometry(id, "center_ui").toPointF(); }

    // Both hold -1 until SetUp has stored the ids that add() returns.
    int a = -1;
    int b = -1;
};

// Each row runs one whole gesture on a: select, press, optional drag, release, then a return to
// the start. The expectations are relative to values read at the start of the row, because copies
// made by earlier Alt rows stay in the model.
TEST_F(PointGestureTest, EachModifierSelectsOrCopiesAndTheDragMovesWithCtrlAsInking)
{
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        // Whether a is selected before the press; b is selected in every row, which shows whether
        // the press keeps or drops the rest of the selection.
        bool selectedBefore;
        bool moves;
        // After the press: which of a, b and the copy are selected.
        bool aAfterPress, bAfterPress;
        bool copies;
    };
    // For example, Ctrl on a selected point starts from {a, b}; the press takes a out and leaves
    // {b}. Alt leaves neither a nor b selected, only the new copy.
    const std::vector<Case> cases{
        {"plain on an unselected point", Qt::NoModifier, false, true, true, false, false},
        {"plain on a selected point", Qt::NoModifier, true, true, true, true, false},
        {"Ctrl on an unselected point", Qt::ControlModifier, false, true, true, true, false},
        {"Ctrl on a selected point", Qt::ControlModifier, true, true, false, true, false},
        {"Shift on an unselected point", Qt::ShiftModifier, false, true, true, true, false},
        {"Shift on a selected point", Qt::ShiftModifier, true, true, false, true, false},
        {"Alt on an unselected point", Qt::AltModifier, false, true, false, false, true},
        {"Alt on a selected point", Qt::AltModifier, true, true, false, false, true},
        {"plain click without a move", Qt::NoModifier, false, false, true, false, false},
        {"Alt click without a move", Qt::AltModifier, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selectedBefore ? std::set<int>{a, b} : std::set<int>{b});
        // Turned on anew for each row, so that the press has an adding mode to end.
        adjustments->resetAddingLocalAdjustment(PositivePoint);
        QQuickItem* point = widget(a);
        ASSERT_NE(point, nullptr);
        // The signals are named by string because QQuickItem itself declares neither of them.
        QSignalSpy clicked(point, SIGNAL(clicked()));
        QSignalSpy copied(point, SIGNAL(controlPointWasCopied()));
        const int rows = model->rowCount();
        const QPointF aBefore = centerOf(a);
        const QPointF at = onImage(aBefore);
        const unsigned steps = historySteps();

        press(at, c.modifiers);
        EXPECT_EQ(adjustments->getAddingLocalAdjustment(), ui::controlPoint::None) << "every press ends the adding mode";
        EXPECT_EQ(clicked.count(), c.copies ? 0 : 1);
        EXPECT_EQ(copied.count(), c.copies ? 1 : 0);
        EXPECT_EQ(model->rowCount(), rows + (c.copies ? 1 : 0));
        // The old row count is the index of the appended row, so the copy's id is read from there;
        // -1 stands for no copy.
        const int copy = c.copies ? model->data(model->index(rows, 0), model->roleNames().key("cp_id")).toInt() : -1;
        std::set<int> expected;
        if (c.aAfterPress)
            expected.insert(a);
        if (c.bAfterPress)
            expected.insert(b);
        if (c.copies)
            expected.insert(copy);
        EXPECT_EQ(selectedIds(), expected);
        EXPECT_EQ(historySteps(), steps + (c.copies ? 1 : 0)) << "the copy is a step of its own";
        if (c.copies)
            EXPECT_EQ(point->property("copiedCpId").toInt(), copy);
        // A second baseline, taken after the press, keeps the drag's step apart from the copy's:
        // an Alt drag makes two steps in all, an Alt click one and a plain drag one.
        const unsigned afterPress = historySteps();

        // With Alt the mouse is still held by the widget of a, but the drag moves the copy.
        const int moved = c.copies ? copy : a;
        const QPointF target = aBefore + QPointF(40, 30);
        if (c.moves) {
            moveTo(onImage(aBefore + QPointF(20, 15)), c.modifiers);
            // Checked between the two moves: point is used again after the drag, and a replaced
            // widget would leave it dangling.
            EXPECT_EQ(widget(a), point) << "the widget survives a move";
            moveTo(onImage(target), c.modifiers);
            const QPointF now = centerOf(moved);
            EXPECT_NEAR(now.x(), target.x(), 1);
            EXPECT_NEAR(now.y(), target.y(), 1);
            EXPECT_EQ(data(moved, "cp_inking").toBool(), c.modifiers == Qt::ControlModifier) << "inking while Ctrl";
            if (c.copies)
                EXPECT_EQ(centerOf(a), aBefore) << "the pressed point stays";
            // The press had left only b selected, so this is a change from {b} to {a} made by the
            // drag.
            if (c.modifiers == Qt::ControlModifier && c.selectedBefore)
                EXPECT_EQ(selectedIds(), std::set<int>{a}) << "the first Ctrl move selects it alone";
        }
        release(c.moves ? onImage(target) : at, c.modifiers);
        EXPECT_EQ(historySteps(), afterPress + (c.moves ? 1 : 0));
        EXPECT_FALSE(point->property("copiedCpId").isValid()) << "the release forgets the copy";
        EXPECT_FALSE(data(a, "cp_inking").toBool()) << "the inking is put back";
        // Back to the start for the next case.
        if (c.moves && !c.copies)
            adjustments->getGeometries()->getControlPoint()->moveCenterPoint(a, aBefore);
        // Closes whatever the move back left open, so that it is not counted in the next row,
        // which reads its own baseline.
        adjustments->storeHistoryCommand();
    }
}

// Uses an Alt drag because its remembered copy id is what could leak into the next gesture.
TEST_F(PointGestureTest, AGrabTakenAwayMidDragEndsTheGesture)
{
    select({a});
    const QPointF from = centerOf(a);
    QQuickItem* point = widget(a);
    press(onImage(from), Qt::AltModifier);
    const int copy = point->property("copiedCpId").toInt();
    ASSERT_NE(copy, a);
    const unsigned afterPress = historySteps();
    moveTo(onImage(from + QPointF(50, 0)), Qt::AltModifier);
    // Space held for panning disables the widgets, which takes the mouse from them.
    QQuickItem* section = item(QStringLiteral("ImagePreviewSection"));
    section->setProperty("spacePressed", true);
    // Checked before the button is released, so the step can only come from losing the grab.
    EXPECT_EQ(historySteps(), afterPress + 1) << "the drag is stored";
    EXPECT_FALSE(point->property("copiedCpId").isValid()) << "the copy is forgotten";
    release(onImage(from + QPointF(50, 0)));
    section->setProperty("spacePressed", false);
    // The next plain drag moves the point itself.
    select({a});
    // The copy now lies 50 to the right of a. Were its id still remembered, this drag would move
    // the copy down and leave a in place.
    press(onImage(from));
    moveTo(onImage(from + QPointF(0, 40)));
    release(onImage(from + QPointF(0, 40)));
    EXPECT_NEAR(centerOf(a).y(), from.y() + 40, 1);
    EXPECT_NEAR(centerOf(copy).x(), from.x() + 50, 1);
}

TEST_F(PointGestureTest, AnUnknownIdLogsAndChangesNothing)
{
    // Read before the selection, so the final comparison also shows that selecting a point is no
    // step.
    const unsigned steps = historySteps();
    select({a});
    const QPointF center = geometry(a, "center_ui").toPointF();
    testsupport::QtMessageCapture messages;
    // A widget whose row is gone by the time it calls.
    QQuickItem* point = widget(a);
    // A drag goes by this id in place of the widget's own, as with an Alt copy, so setting it by
    // hand sends the moves to a row that does not exist.
    point->setProperty("copiedCpId", 4711);
    press(onImage(center));
    moveTo(onImage(center + QPointF(30, 30)));
    EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("Control point id: 4711 not found!")));
    release(onImage(center + QPointF(30, 30)));
    // Compared without the one pixel tolerance used elsewhere, since the point must not have moved
    // at all.
    EXPECT_EQ(geometry(a, "center_ui").toPointF(), center);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(historySteps(), steps);
}

} // namespace
} // namespace lawidgets_test
