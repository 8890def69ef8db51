// One row of the local-adjustments list: its kind icon and colour, the click
// held back for the double-click interval, and the rename in place by the
// controller's rules.
#include "ManagerFixture.h"

namespace lapanels_test {
namespace {

using ui::controlPoint::Type;

class ListElemTest : public ManagerFixture {};

// Compares by file name alone, so the folder the icons are served from does not matter. A missing
// icon gives an empty string, which equals none of the expected names, so a caller that polls
// simply goes on waiting.
QString iconOf(QQuickItem* element)
{
    QQuickItem* icon = testsupport::findItem(element, QStringLiteral("cpKindIcon"));
    return icon ? icon->property("source").toUrl().fileName() : QString();
}

TEST_F(ListElemTest, TheIconFollowsKindSelectionAndInversionAndASelectedRowDarkens)
{
    const int ellipse = add(Type::EllipticalPoint, QPointF(300, 300));
    const int mask = add(Type::LuminosityMask, QPointF(700, 300));
    // Drawn corner by corner on the preview, as the user does.
    const int polygon = drawPolygon({QPointF(100, 100), QPointF(250, 100), QPointF(250, 220), QPointF(100, 220)});
    ASSERT_TRUE(waitFor([&] { return row(ellipse) && row(mask) && row(polygon); }));

    struct Case {
        int id;
        bool selected;
        bool inverted;
        const char* icon;
    };
    // The cases share three adjustments and run in order, so an inversion carries over. The
    // polygon is inverted by the seventh case; the eighth finds it so and only clears the
    // selection.
    const Case cases[] = {
        {ellipse, false, false, "icon-new-control-point.svg"},
        {ellipse, true, false, "icon-new-control-point-selected.svg"},
        {ellipse, true, true, "icon-new-control-point-inverted-selected.svg"},
        {mask, false, true, "icon-luminocity-mask-inverted.svg"},
        {mask, true, false, "icon-luminocity-mask-selected.svg"},
        {polygon, false, false, "icon-control-polygon.svg"},
        {polygon, true, true, "icon-control-polygon-inverted-selected.svg"},
        {polygon, false, true, "icon-control-polygon-inverted.svg"},
    };
    for (const Case& c : cases) {
        // Selected first even when the case wants it unselected, because the inversion works on
        // the selection. It is also a toggle, so it is called only when the present state differs.
        // For the mask's first case this means select, invert, deselect.
        select({c.id});
        if (data(c.id, "cp_inverted").toBool() != c.inverted)
            adjustments->invertSelectedLocalAdjustments();
        if (!c.selected)
            adjustments->deselectAllLocalAdjustments();
        ASSERT_EQ(data(c.id, "cp_inverted").toBool(), c.inverted);
        // The row is looked up anew at each poll, so an element replaced by the list in the
        // meantime is not held on to.
        EXPECT_TRUE(waitFor([&] { return iconOf(row(c.id)) == QLatin1String(c.icon); }))
            << c.icon << " shown: " << iconOf(row(c.id)).toStdString();
        EXPECT_EQ(row(c.id)->property("color").value<QColor>(), QColor(c.selected ? "#38393A" : "#232323"))
            << c.icon;
    }
}

TEST_F(ListElemTest, AClickIsReportedAfterTheIntervalAndADoubleClickEditsWithoutOne)
{
    const auto ids = addEllipses(2);
    ASSERT_TRUE(waitFor([&] { return nameField(ids[1]) != nullptr; }));
    adjustments->deselectAllLocalAdjustments();

    click(nameField(ids[0]));
    // Held back: while the interval runs the selection is as it was.
    if (clickPending(ids[0]))
        EXPECT_TRUE(selectedIds().empty());
    EXPECT_TRUE(waitFor([&] { return selectedIds() == std::set<int>{ids[0]}; }));

    // The first row is still selected from the single click. A double click on the second that was
    // also reported as a click would change that selection, which the last check would see.
    doubleClick(nameField(ids[1]));
    // The selection is judged only after the timer has stopped; earlier, a held-back click could
    // still be on its way.
    EXPECT_TRUE(waitFor([&] { return !clickPending(ids[1]); }));
    EXPECT_FALSE(nameField(ids[1])->property("readOnly").toBool());
    // The whole name is selected when editing starts, so typed text replaces it instead of being
    // added to it. The rename cases below depend on this.
    EXPECT_EQ(nameField(ids[1])->property("selectedText").toString(), name(ids[1]));
    EXPECT_EQ(selectedIds(), std::set<int>{ids[0]}) << "the double click was also reported as a click";
}

TEST_F(ListElemTest, ARenameIsStoredByTheControllersRulesAndARefusedOneShowsTheModelsName)
{
    const auto ids = addEllipses(2);
    ASSERT_TRUE(waitFor([&] { return nameField(ids[1]) != nullptr; }));
    const QString other = name(ids[1]);
    const QString fifty(50, QLatin1Char('n'));

    // An empty stored text means that the old name must stay and that no history step may be
    // added.
    struct Case {
        const char* label;
        QString typed;
        int key;
        QString stored; // empty: refused, the name stays
    };
    // All cases rename the same row, one after the other. The first leaves Sky, which makes Sky
    // the present name for the second. Fifty-one characters are cut to the first fifty, and that
    // name is what Escape must leave in place.
    const Case cases[] = {
        {"trimmed", QStringLiteral("  Sky  "), Qt::Key_Return, QStringLiteral("Sky")},
        {"the present name", QStringLiteral("Sky"), Qt::Key_Enter, {}},
        {"blanks only", QStringLiteral("   "), Qt::Key_Return, {}},
        {"another's name", other, Qt::Key_Return, {}},
        {"another's name in other case", other.toUpper(), Qt::Key_Return, other.toUpper()},
        {"fifty-one characters", fifty + QLatin1Char('x'), Qt::Key_Return, fifty},
        {"escape", QStringLiteral("Given up"), Qt::Key_Escape, {}},
    };
    for (const Case& c : cases) {
        const QString before = name(ids[0]);
        const unsigned steps = historySteps();
        QQuickItem* field = nameField(ids[0]);
        doubleClick(field);
        // Keys go to the item with the active focus, so typing before the field has it would lose
        // the first letters.
        ASSERT_TRUE(waitFor([&] { return !field->property("readOnly").toBool() && field->hasActiveFocus(); }))
            << c.label;
        // Characters are sent one by one as Latin-1, so a new case must keep to that range.
        for (const QChar ch : c.typed)
            QTest::keyClick(panelWindow(), ch.toLatin1());
        QTest::keyClick(panelWindow(), static_cast<Qt::Key>(c.key));
        // The field turns read-only again however the edit ends, by Return, Enter or Escape. The
        // name and the history are read after that.
        ASSERT_TRUE(waitFor([&] { return field->property("readOnly").toBool(); })) << c.label;
        const QString expected = c.stored.isEmpty() ? before : c.stored;
        EXPECT_EQ(name(ids[0]), expected) << c.label;
        EXPECT_EQ(historySteps(), steps + (c.stored.isEmpty() ? 0 : 1)) << c.label;
        // At rest the field shows the model's name, elided when it is long; never the typed text.
        const QString shown = field->property("text").toString();
        // 0x2026 is the ellipsis. Without it, the shown text must be a beginning of the stored
        // name, as when the fifty letters do not fit the field.
        if (shown.endsWith(QChar(0x2026)))
            EXPECT_TRUE(expected.startsWith(shown.chopped(1))) << c.label;
        else
            EXPECT_EQ(shown, expected) << c.label;
    }
}

} // namespace
} // namespace lapanels_test
