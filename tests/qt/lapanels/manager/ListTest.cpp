// The local-adjustments list: selection by the keys held at a click, the
// switches for all rows, the ten-row height that scrolls and a row selected
// elsewhere brought into view.
#include "ManagerFixture.h"

namespace lapanels_test {
namespace {

class ListTest : public ManagerFixture {};

TEST_F(ListTest, ClicksSelectByTheModifiersHeld)
{
    const auto ids = addEllipses(4);
    ASSERT_TRUE(waitFor([&] { return nameField(ids[3]) != nullptr; }));
    adjustments->deselectAllLocalAdjustments();

    struct Step {
        const char* label;
        int row;
        Qt::KeyboardModifiers modifiers;
        std::set<int> selected; // rows
    };
    // Each step starts from the selection and the anchor the one before it left. Ctrl on row 1
    // moves the anchor there, so Shift on row 3 selects 1 to 3 and drops row 0. Ctrl on row 0
    // anchors again, and Ctrl+Shift on row 2 then adds 0 to 2 while row 3 stays.
    const Step steps[] = {
        {"plain", 0, Qt::NoModifier, {0}},
        {"plain on the only selected row", 0, Qt::NoModifier, {}},
        {"plain again", 0, Qt::NoModifier, {0}},
        {"Ctrl adds and anchors", 1, Qt::ControlModifier, {0, 1}},
        {"Shift selects from the anchor alone", 3, Qt::ShiftModifier, {1, 2, 3}},
        {"Ctrl toggles one off", 2, Qt::ControlModifier, {1, 3}},
        {"Ctrl anchors on the first", 0, Qt::ControlModifier, {0, 1, 3}},
        {"Ctrl+Shift adds the range and keeps the rest", 2, Qt::ControlModifier | Qt::ShiftModifier, {0, 1, 2, 3}},
    };
    for (const Step& s : steps) {
        std::set<int> expected;
        for (const int r : s.selected)
            expected.insert(ids[r]);
        click(nameField(ids[s.row]), s.modifiers);
        // The click's timer must have run out as well as the selection be right. The first three
        // steps click the same row, and a next click within the interval could be taken for a
        // double click, which opens the name for editing.
        EXPECT_TRUE(waitFor([&] { return !clickPending(ids[s.row]) && selectedIds() == expected; })) << s.label;
    }
}

TEST_F(ListTest, TheSwitchesForAllRowsFollowTheRowsAndSetThemAll)
{
    QQuickItem* effectAll = panelItem(QStringLiteral("enabledAllCheckBox"));
    QQuickItem* maskAll = panelItem(QStringLiteral("enableInkingForAllCheckBox"));
    ASSERT_NE(effectAll, nullptr);
    ASSERT_NE(maskAll, nullptr);
    // With no adjustments the placeholder stands in for the rows. The effect switch cannot be used
    // then but still reads as on, while the mask switch reads as off.
    EXPECT_TRUE(panelItem(QStringLiteral("emptyCPListItem"))->isVisible());
    EXPECT_FALSE(effectAll->isEnabled());
    EXPECT_TRUE(effectAll->property("checked").toBool());
    EXPECT_FALSE(maskAll->property("checked").toBool());

    const auto ids = addEllipses(3);
    ASSERT_TRUE(waitFor([&] { return row(ids[2]) != nullptr; }));
    EXPECT_FALSE(panelItem(QStringLiteral("emptyCPListItem"))->isVisible());
    EXPECT_TRUE(effectAll->isEnabled());

    QQuickItem* effect = testsupport::findItem(row(ids[1]), QStringLiteral("Checkbox"));
    // One row switched off is enough to turn the common switch off, and switching it on again
    // brings the common one back without a click of its own.
    click(effect);
    EXPECT_TRUE(waitFor([&] { return !data(ids[1], "cp_active").toBool(); }));
    EXPECT_TRUE(waitFor([&] { return !effectAll->property("checked").toBool(); }));
    click(effect);
    EXPECT_TRUE(waitFor([&] { return data(ids[1], "cp_active").toBool() && effectAll->property("checked").toBool(); }));

    click(testsupport::findItem(row(ids[0]), QStringLiteral("InkingCheckBox")));
    EXPECT_TRUE(waitFor([&] { return data(ids[0], "cp_inking").toBool(); }));
    EXPECT_FALSE(maskAll->property("checked").toBool()) << "only some rows show their mask";
    // From a mixed state the click turns masks on for the rest rather than off for all. The first
    // row shows its mask already, so the other two are the ones to wait for.
    click(maskAll);
    EXPECT_TRUE(waitFor([&] {
        return data(ids[1], "cp_inking").toBool() && data(ids[2], "cp_inking").toBool() &&
               maskAll->property("checked").toBool();
    }));
}

TEST_F(ListTest, ElevenAdjustmentsGiveTenRowsThatScrollToTheOneSelectedOnThePreview)
{
    const auto ids = addEllipses(11);
    ASSERT_TRUE(waitFor([&] { return row(ids[10]) != nullptr; }));
    QQuickItem* view = panelItem(QStringLiteral("cpScrollView"));
    ASSERT_NE(view, nullptr);
    // Ten rows of 22 fill the 220 the list may grow to.
    EXPECT_TRUE(waitFor([&] { return view->height() == 220; })) << view->height();
    EXPECT_TRUE(waitFor([&] { return panelItem(QStringLiteral("CpScrollBar"))->isVisible(); }));

    // The position is taken relative to the view and not to its content, so scrolling counts. The
    // whole row has to fit: unscrolled, the eleventh spans 220 to 242 and is out; scrolled by 22
    // it ends at 220 and is in.
    const auto inView = [&](int id) {
        QQuickItem* element = row(id);
        const qreal top = element->mapToItem(view, QPointF(0, 0)).y();
        return top >= 0 && top + element->height() <= view->height();
    };
    // Adding rows may have scrolled the list already, so it is put back to its top. Otherwise the
    // last row could be in view before it is selected, and the test would show nothing.
    adjustments->deselectAllLocalAdjustments();
    view->setProperty("contentY", 0);
    // The rows are laid out again after the model's change.
    ASSERT_TRUE(waitFor([&] {
        return view->property("contentY").toReal() == 0 && view->property("contentHeight").toReal() == 11 * 22 &&
               settled(row(ids[10]));
    }));
    ASSERT_FALSE(inView(ids[10]));
    // As a click on its widget in the preview selects it.
    adjustments->selectLocalAdjustment(ids[10], true, ui::controlPoint::LocalAdjustmentSelectTypeClass::SimpleSelect);
    EXPECT_TRUE(waitFor([&] { return inView(ids[10]); }));

    // A row that becomes unselected does not move the list.
    const qreal at = view->property("contentY").toReal();
    // The first row lies above the visible part now, so a list that followed it would have to
    // scroll back and contentY would change.
    adjustments->selectLocalAdjustment(ids[0], false, ui::controlPoint::LocalAdjustmentSelectTypeClass::AddSelect);
    adjustments->deselectAllLocalAdjustments();
    // Gives a late slide the time to show before the position is compared.
    ASSERT_TRUE(settled(row(ids[10])));
    EXPECT_EQ(view->property("contentY").toReal(), at);
}

} // namespace
} // namespace lapanels_test
