// The filter stack of the colour-filter panel over the real stack
// controller: one section per filter, its editors by UI type, the header's
// switches, reordering by dragging, removal.

#include "RightPanelFixture.h"

#include "controlPoint/LocalAdjustmentsFilterController.h"
#include "dynamicFilters/FilterModel.h"
#include "preset/FiltersDBController.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace rightpanel_test {
namespace {

// Drives the filter stack with presses, pointer moves and direct controller calls, then compares
// the QML items found by object name with the state of the controllers behind them. Cases open the
// panel before they add filters, and address sections by row, so the same row can mean another
// filter after a move or a removal. Controller state may change at once while sections slide, grow
// or fade over several frames, which is why item checks go through waitFor or settled. The drag
// cases share one pointer position that runs from the press through the moves to the release.
class StackTest : public RightPanelFixture {};

TEST_F(StackTest, EachUiTypeNamesItsEditorFile)
{
    struct Case {
        const char* uiType;
        const char* file;
    };
    const Case cases[] = {
        {"Sliders", "SlidersList.qml"},
        {"ColorPicker", "ColorPicker.qml"},
        {"DropDown", "DropDownList.qml"},
        {"ControlPoints", "DynamicFilterControlPoints.qml"},
        {"PointSelector", "PointSelectorList.qml"},
        {"LAC", "LACList.qml"},
        {"BokehSwitcher", "BokehSection.qml"},
        {"ApertureType", "ApertureElement.qml"},
        {"Selectors", "SelectorsList.qml"},
        {"TextureSelector", "TextureSelector.qml"},
        {"VaryBorder", "VaryBorder.qml"},
        {"LensLayout", "LensLayout.qml"},
        {"StepSliders", "StepSlidersList.qml"},
        {"BlurPointSelector", "BlurPointSelector.qml"},
        {"ImageSelector", "ImageSelector.qml"},
        {"HSL", "DynamicHSL.qml"},
        {"Grain", "DropDownList.qml"},
        {"WhiteBalance", "DynamicWhiteBalance.qml"},
    };
    // The script's table is reached from QML, so a small object wraps the lookup. A missing key
    // becomes an empty string, because String(undefined) would otherwise give the text
    // "undefined".
    const auto library = create("import QtQuick\n"
                                "import \"qrc:/app/res/qml/VelRightPanel/DynamicFilter2Source.js\" as Source\n"
                                "QtObject { function editorOf(type) { return Source[type] === undefined ? \"\" "
                                ": String(Source[type]) } }\n");
    ASSERT_NE(library, nullptr);
    for (const Case& c : cases) {
        QVariant url;
        // An untyped QML function takes and returns QVariant, so both the argument and the result
        // must be declared as QVariant or invokeMethod finds no match.
        QMetaObject::invokeMethod(library.get(), "editorOf", Q_RETURN_ARG(QVariant, url),
                                  Q_ARG(QVariant, QString::fromLatin1(c.uiType)));
        EXPECT_EQ(url.toString().toStdString(),
                  std::string("qrc:/app/res/qml/VelWidgets/dynamicFilters/") + c.file)
            << c.uiType;
    }
    QVariant unknown;
    QMetaObject::invokeMethod(library.get(), "editorOf", Q_RETURN_ARG(QVariant, unknown),
                              Q_ARG(QVariant, QStringLiteral("Curves")));
    // The empty result tells something because the loop above has already had the same function
    // return real addresses.
    EXPECT_EQ(unknown.toString(), QString());
}

TEST_F(StackTest, ShippedFiltersGiveOneSectionEachWithTheEditorsThatExist)
{
    openPanel();
    addFilters({QStringLiteral("BiColor"), QStringLiteral("BlackWhite")});

    QQuickItem* first = section(0);
    QQuickItem* second = section(1);
    ASSERT_TRUE(first && second);
    // The object name ends in the row and starts with a form of the filter's name that can differ
    // from the one passed to addFilters: BlackWhite shows up as BlackandWhite.
    EXPECT_EQ(first->objectName(), QStringLiteral("BiColorFilterSection0"));
    EXPECT_EQ(second->objectName(), QStringLiteral("BlackandWhiteFilterSection1"));
    EXPECT_NE(findItem(first, QStringLiteral("BiColorFilterSwitchRight")), nullptr);

    // Bi-Color: sliders, two colour pickers (no editor), sliders.
    ASSERT_TRUE(waitFor([&] { return findItem(first, QStringLiteral("filterItemsListLoader3")) != nullptr; }));
    struct Group {
        int row;
        bool shown;
    };
    // A group without an editor keeps its loader, empty and of zero height, so later groups keep
    // their numbers. The second sliders editor therefore reports section 3, not 1.
    for (const Group g : {Group{0, true}, Group{1, false}, Group{2, false}, Group{3, true}}) {
        QQuickItem* loader = findItem(first, QStringLiteral("filterItemsListLoader%1").arg(g.row));
        ASSERT_NE(loader, nullptr) << g.row;
        QObject* editor = loader->property("item").value<QObject*>();
        EXPECT_EQ(editor != nullptr, g.shown) << g.row;
        if (!g.shown) {
            EXPECT_EQ(loader->height(), 0) << g.row;
            continue;
        }
        EXPECT_EQ(editor->objectName(), QStringLiteral("testSlidersEditor"));
        EXPECT_EQ(editor->property("modelName").toString(), QStringLiteral("Bi-Color"));
        EXPECT_EQ(editor->property("filterIndex").toInt(), 0);
        EXPECT_EQ(editor->property("sectionIndex").toInt(), g.row);
        EXPECT_EQ(editor->property("filterEngineName").toString(), QStringLiteral("BiColor"));
        EXPECT_NE(editor->property("elemsModel").value<QObject*>(), nullptr);
        EXPECT_EQ(qobject_cast<QQuickItem*>(editor)->width(), first->width());
    }
}

// Filters with a control-points group show the four-entry menu in place of
// reset; its entries follow the local-adjustment selection and act on it.
TEST_F(StackTest, TheMenuFollowsTheLocalAdjustmentSelection)
{
    openPanel();
    using namespace ui::controlPoint;
    auto* adjustments = dynamic_cast<LocalAdjustmentsFilterController*>(corrections->localAdjustmentsController());
    ASSERT_NE(adjustments, nullptr);
    // Bi-Color ships with a control-points group.
    const auto withPoints = *corrections->getFiltersDBController()->findBasicInfo(QStringLiteral("BiColor"));
    // A person adds filters with a press, after which new sections bring
    // themselves into view; the group's caption takes it harmlessly.
    clickAt(centreOf(item(QStringLiteral("pinLoupeAndHistogram"))));
    stack->filterButtonClicked(withPoints);
    // The same filter is added twice so that both rows accept control points: one is the source of
    // the copy, the other the target of the paste.
    stack->filterButtonClicked(withPoints);
    ASSERT_TRUE(waitFor([&] { return section(1) != nullptr; }));
    for (const int row : {0, 1}) {
        EXPECT_EQ(findItem(section(row), QStringLiteral("resetButton")), nullptr) << row;
        ASSERT_NE(findItem(section(row), QStringLiteral("submenuButton")), nullptr) << row;
    }
    // Opens the row's menu and reads which entries are enabled; leaves it open.
    const auto menuOf = [&](int row) {
        QQuickItem* button = findItem(section(row), QStringLiteral("submenuButton"));
        // The active filter keeps itself in view; the other row may lie below it.
        auto* popup = button->property("popup").value<QObject*>();
        const auto opened = [&] { return popup->property("opened").toBool(); };
        // A press while the panel still slides a section into place may miss
        // the button: a person presses again when no menu came.
        EXPECT_TRUE(waitFor(
            [&] {
                // A popup is visible as soon as it starts to open, but opened only when its
                // opening transition has ended. Pressing between the two could close it again, so
                // a press is made only when neither holds.
                if (!opened() && !popup->property("visible").toBool()) {
                    EXPECT_TRUE(settled(button));
                    bringIntoView(button);
                    click(button);
                }
                // This wait limits one attempt. When it fails, the outer wait runs the whole
                // lambda again, with a new press if the popup is still hidden, until the longer
                // limit is spent.
                return waitFor(opened, 3000);
            },
            60000));
        std::map<std::string, bool> enabled;
        for (const char* entry : {"Resetfilter(keepLocaladjustments)", "CopyLocalAdjustments", "PasteLocalAdjustments"}) {
            QQuickItem* label = nullptr;
            // The lookup assigns label inside the condition, so the line below reads the item
            // found by the last try. An entry that never appears has already failed here and is
            // then recorded as disabled.
            EXPECT_TRUE(waitFor([&] { return (label = item(QString::fromLatin1(entry))) && settled(label); })) << entry;
            enabled[entry] = label && label->isEnabled();
        }
        return enabled;
    };
    const auto closeMenu = [&](int row) {
        auto* popup = findItem(section(row), QStringLiteral("submenuButton"))->property("popup").value<QObject*>();
        QMetaObject::invokeMethod(popup, "close");
        // menuOf does not press while the popup is visible, so one still closing would cost the
        // next call a whole attempt of waiting.
        ASSERT_TRUE(waitFor([&] { return !popup->property("visible").toBool(); }));
    };
    const auto pointsOf = [&](int row) { return stack->getFilterModel(row)->getLocalAdjustments(true).size(); };

    // The point added further down goes to the active filter. Making row 0 active here is what
    // lets the later check count the selection in filter 0.
    stack->setActiveFilterIndex(0);
    auto menu = menuOf(0);
    EXPECT_TRUE(menu["Resetfilter(keepLocaladjustments)"]);
    EXPECT_FALSE(menu["CopyLocalAdjustments"]) << "nothing selected";
    EXPECT_FALSE(menu["PasteLocalAdjustments"]) << "nothing copied";
    closeMenu(0);

    // The kind of adjustment is set beforehand because addLocalAdjustment is given only a
    // position.
    adjustments->resetAddingLocalAdjustment(EllipticalPoint);
    const int point = adjustments->addLocalAdjustment(navigator->mapNormalizedToPreview({0.4, 0.5}));
    ASSERT_GE(point, 0);
    adjustments->selectLocalAdjustment(point, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    ASSERT_EQ(adjustments->selectedCpsAmountInFilter(0), 1);
    menu = menuOf(0);
    EXPECT_TRUE(menu["CopyLocalAdjustments"]) << "a point of this filter selected";
    EXPECT_FALSE(menu["PasteLocalAdjustments"]);
    click(item(QStringLiteral("CopyLocalAdjustments")));
    EXPECT_TRUE(waitFor([&] { return adjustments->copyingEnabled(); }));

    // Starting from zero shows that the single point found later came from the paste. The last
    // check shows that copying left the source row's point in place.
    ASSERT_EQ(pointsOf(1), 0u);
    menu = menuOf(1);
    EXPECT_FALSE(menu["CopyLocalAdjustments"]) << "the selection is the other filter's";
    EXPECT_TRUE(menu["PasteLocalAdjustments"]);
    click(item(QStringLiteral("PasteLocalAdjustments")));
    EXPECT_TRUE(waitFor([&] { return pointsOf(1) == 1; }));
    EXPECT_EQ(pointsOf(0), 1u);
}

} // namespace
} // namespace rightpanel_test

namespace rightpanel_test {
namespace {

// Adds the pointer gestures for dragging a row by its header. A drag is longPress, then moveTo,
// then release, in that order, because each continues from the position the one before left in the
// shared member.
class StackDragTest : public RightPanelFixture {
protected:
    QQuickItem* header(int row) const
    {
        QQuickItem* of = section(row);
        return of ? of->property("switcherItem").value<QQuickItem*>() : nullptr;
    }
    // Presses the header until the panel stops scrolling for it.
    void longPress(int row)
    {
        QQuickItem* on = header(row);
        ASSERT_NE(on, nullptr);
        ASSERT_TRUE(settled(on));
        ASSERT_NO_FATAL_FAILURE(bringIntoView(on));
        // The position is taken after the header has settled and been scrolled into view, since
        // either movement would leave an earlier point beside it.
        at = centreOf(on);
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        // The panel turning non-interactive is the sign that the long press was recognised. Moving
        // sooner could be taken as scrolling the panel instead of dragging the row.
        ASSERT_TRUE(waitFor([&] { return !scrollView()->property("interactive").toBool(); }));
    }
    // Towards a target that may move while the pointer goes.
    void moveTo(const std::function<QPointF()>& to, int steps = 12)
    {
        const QPointF from = at;
        for (int step = 1; step <= steps; ++step) {
            // The start stays fixed while the target is asked for again at each step, so the last
            // step lands on the target as it is then. With 12 steps and a target 120 pixels below,
            // each move is 10 pixels; had the target slipped 30 further by step 6, that step would
            // stand at 150 * 6 / 12 = 75.
            at = from + (to() - from) * step / steps;
            // The event names no button as changed but the left one as held, which is what makes
            // it part of a drag. It keeps the fractional position, whereas press and release round
            // to whole pixels.
            QMouseEvent move(QEvent::MouseMove, at, window()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(window(), &move);
            // Lets bindings and pending events react before the next step measures the target
            // again.
            QCoreApplication::processEvents();
        }
    }
    void release() { QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at.toPoint()); }
    // The scene point at that fraction of a row's height.
    QPointF inRow(int row, qreal fraction) const
    {
        // Fractions run from 0 at the row's top to 1 at its bottom, so 0.25 lies in the upper half
        // and 0.75 in the lower.
        QQuickItem* drop = item(QStringLiteral("dynamicFilter%1").arg(row));
        return drop->mapToScene(QPointF(drop->width() / 2, drop->height() * fraction));
    }

    // The pointer's last position in scene coordinates, written by longPress and moveTo and read
    // by release.
    QPointF at;
};

const QStringList kThree{QStringLiteral("BiColor"), QStringLiteral("Glow"), QStringLiteral("Pastel")};

TEST_F(StackDragTest, DropsGiveTheWorkedExamplesOrdersAndHighlightTheInsertionLine)
{
    struct Case {
        const char* what;
        int dragged;
        int row;
        qreal fraction;
        int insertion; // shown while over the row
        QStringList order;
    };
    const QString a = kThree[0], b = kThree[1], c = kThree[2];
    // The insertion number counts the gaps between rows before the dragged one is taken out.
    // Dragging row 0 to gap 3 ends at index 2, because its removal shifts the others up. For row
    // 1, gaps 1 and 2 are its own upper and lower edges, so both leave the order unchanged.
    const Case cases[] = {
        {"first into the lower half of the third", 0, 2, 0.75, 3, {b, c, a}},
        {"third into the upper half of the first", 2, 0, 0.25, 0, {c, a, b}},
        {"second into the lower half of the first", 1, 0, 0.75, 1, {a, b, c}},
        {"second into the upper half of the third", 1, 2, 0.25, 2, {a, b, c}},
    };
    openPanel(1000, 1100);
    addFilters(kThree);
    QQuickItem* list = item(QStringLiteral("dynamicFiltersSection"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Back to the first order, with the pointer away.
        for (int target = 0; target < 3; ++target)
            if (stackOrder().indexOf(kThree[target]) != target)
                stack->moveFilter(static_cast<int>(stackOrder().indexOf(kThree[target])), target);
        ASSERT_EQ(stackOrder(), kThree);
        ASSERT_TRUE(waitFor([&] { return section(2) && section(2)->objectName().startsWith("Pastel")
                                                  && section(0)->objectName().startsWith("BiColor"); }));
        // Taken before the drag, as the picture to compare with once the order has changed.
        const QImage before = served(provider->output());
        longPress(k.dragged);
        moveTo([&] { return inRow(k.row, k.fraction); });
        EXPECT_TRUE(waitFor([&] { return list->property("indexToInsert").toInt() == k.insertion; }))
            << list->property("indexToInsert").toInt() << " floating y "
            << item(QStringLiteral("draggedFilterVisualization"))->property("y").toReal() << " pointer in view "
            << scrollView()->mapFromScene(at).y() << " row top in view "
            << item(QStringLiteral("dynamicFilter%1").arg(k.row))->mapToItem(scrollView(), QPointF(0, 0)).y() << " h "
            << item(QStringLiteral("dynamicFilter%1").arg(k.row))->height() << " active "
            << section(k.dragged)->property("dragActive").toBool();
        // Exactly one line is highlighted: the top line for 0, else row i−1's bottom line.
        const QString line = k.insertion == 0 ? QStringLiteral("filtersTopLine")
                                              : QStringLiteral("filterBottomLine%1").arg(k.insertion - 1);
        EXPECT_EQ(item(line)->property("state").toString(), QStringLiteral("highlighted"));
        EXPECT_TRUE(item(line)->isVisible());
        EXPECT_DOUBLE_EQ(section(k.dragged)->property("childOpacity").toReal(), 0.4);
        release();
        EXPECT_TRUE(waitFor([&] { return stackOrder() == k.order; })) << stackOrder().join(",").toStdString();
        // The value -1 means that no gap is chosen. It cannot be 0, which stands for the gap above
        // the first row.
        EXPECT_EQ(list->property("indexToInsert").toInt(), -1);
        EXPECT_EQ(item(line)->property("state").toString(), QStringLiteral("default"));
        EXPECT_TRUE(scrollView()->property("interactive").toBool());
        if (k.order != kThree) {
            EXPECT_EQ(stack->activeFilterIndex(), k.order.indexOf(kThree[k.dragged])) << "the moved filter is active";
            // The new picture may arrive before the wait begins, and the wait would then see
            // nothing newer. Comparing the served picture with the earlier one covers that case.
            EXPECT_TRUE(waitForOutputAfter(provider->output()) || served(provider->output()) != before);
        }
    }
}

TEST_F(StackDragTest, ALongPressWithoutADragGivesThePanelItsScrollingBack)
{
    openPanel();
    addFilters(kThree);
    longPress(1);
    release();
    EXPECT_TRUE(waitFor([&] { return scrollView()->property("interactive").toBool(); }));
    EXPECT_EQ(stackOrder(), kThree);
}

TEST_F(StackDragTest, EdgeSpeedsFollowTheBands)
{
    openPanel(1000, 500);
    addFilters(kThree);
    QQuickItem* floating = item(QStringLiteral("draggedFilterVisualization"));
    ASSERT_NE(floating, nullptr);
    const qreal viewHeight = scrollView()->height();
    // The band is 64 pixels deep but at most a third of the view, so a middle zone without
    // scrolling remains: a view 150 high gets bands of 50.
    const qreal band = std::min(64.0, viewHeight / 3);
    // The stack reaches beyond the view: edge scrolling applies.
    QQuickItem* list = item(QStringLiteral("dynamicFiltersSection"));
    ASSERT_TRUE(settled(scrollView()->property("contentItem").value<QQuickItem*>()));
    ASSERT_TRUE(waitFor([&] {
        return list->mapToItem(scrollView(), QPointF(0, 0)).y() < 0 ||
               list->mapToItem(scrollView(), QPointF(0, list->height())).y() > viewHeight;
    }));
    struct Case {
        qreal y;
        qreal speed;
    };
    // The floating item's properties are set directly, with no pointer involved, so each speed
    // follows from its position alone.
    floating->setProperty("dragActive", true);
    // Within a band the speed rises linearly to 0.25 at the edge, and beyond the edge it is 0.75.
    // With a band of 64, y = 1 gives 63 / 64 * 0.25, about 0.246. Both ends expect positive
    // values, so the speed carries no direction.
    for (const Case c : {Case{viewHeight / 2, 0}, Case{band / 2, 0.125}, Case{1, (band - 1) / band * 0.25},
                         Case{-5, 0.75}, Case{viewHeight - band / 2, 0.125}, Case{viewHeight + 3, 0.75}}) {
        floating->setProperty("y", c.y);
        EXPECT_NEAR(floating->property("scrollSpeed").toReal(), c.speed, 1e-9) << c.y;
    }
    floating->setProperty("dragActive", false);
    // The item still stands beyond the bottom edge, where the speed was 0.75, so the zero comes
    // from ending the drag.
    EXPECT_EQ(floating->property("scrollSpeed").toReal(), 0);
}

// Held in a band at the view's edge, a dragged filter scrolls the panel
// until the stack's edge on that side reaches the view's.
TEST_F(StackDragTest, HeldAtAnEdgeTheDragScrollsThePanelToTheStacksEnd)
{
    openPanel(1000, 500);
    addFilters(kThree);
    QQuickItem* view = scrollView();
    QQuickItem* list = item(QStringLiteral("dynamicFiltersSection"));
    auto* content = view->property("contentItem").value<QQuickItem*>();
    const auto listTop = [&] { return list->mapToItem(view, QPointF(0, 0)).y(); };
    const auto listBottom = [&] { return list->mapToItem(view, QPointF(0, list->height())).y(); };
    // The stack's bottom in view, its top above.
    ASSERT_TRUE(resting());
    // Shifts the content by the distance between the stack's bottom and the view's. At contentY
    // 100, with the bottom at 620 in a view 500 high, the new position is 220.
    ASSERT_NO_FATAL_FAILURE(scrollTo(view->property("contentY").toReal() + listBottom() - view->height()));
    ASSERT_TRUE(settled(content));
    ASSERT_TRUE(listTop() < 0 && listBottom() <= view->height() + 0.5)
        << listTop() << " " << listBottom() << " in " << view->height();
    const qreal band = std::min(64.0, view->height() / 3);
    // Both targets are fixed points of the view, so they can be worked out once although the
    // content scrolls beneath them.
    const QPointF topBand = view->mapToScene(QPointF(view->width() / 2, band / 4));
    const QPointF bottomBand = view->mapToScene(QPointF(view->width() / 2, view->height() - band / 4));
    longPress(2);
    moveTo([&] { return topBand; });
    // No pointer events are sent during this wait, so the panel has to keep scrolling by itself
    // while the pointer rests in the band.
    EXPECT_TRUE(waitFor([&] { return qAbs(listTop()) < 0.5; })) << "the stack's top at the view's top: " << listTop();
    moveTo([&] { return bottomBand; });
    EXPECT_TRUE(waitFor([&] { return qAbs(listBottom() - view->height()) < 0.5; }))
        << "the stack's bottom at the view's bottom: " << listBottom() << " in " << view->height();
    release();
    EXPECT_TRUE(waitFor([&] { return scrollView()->property("interactive").toBool(); }));
    EXPECT_EQ(list->property("indexToInsert").toInt(), -1);
}

TEST_F(StackDragTest, RemovalShrinksTheRowAway)
{
    openPanel();
    addFilters(kThree);
    QQuickItem* gone = section(1);
    ASSERT_NE(gone, nullptr);
    const qreal full = gone->height();
    QQuickItem* remove = findItem(gone, QStringLiteral("removeButton"));
    ASSERT_NE(remove, nullptr);
    // The section may be destroyed while the test still watches it. This pointer then turns null,
    // where a plain one would dangle.
    QPointer<QQuickItem> watched(gone);
    click(remove);
    // Read without waiting: the filter leaves the stack's order at once, and only its row lingers
    // to shrink.
    EXPECT_EQ(stackOrder(), (QStringList{kThree[0], kThree[2]}));
    // Kept while it shrinks, then released.
    EXPECT_TRUE(waitFor([&] { return watched && watched->height() > 0 && watched->height() < full; }));
    EXPECT_TRUE(waitFor([&] { return !watched || !watched->isVisible(); }));
    // The remaining rows are numbered afresh, so with two filters left it is the highest number
    // that disappears, not that of the removed row.
    EXPECT_TRUE(waitFor([&] { return item(QStringLiteral("dynamicFilter2")) == nullptr; }));
}

TEST_F(StackDragTest, EffectBoxAndResetActOnTheFilter)
{
    openPanel();
    addFilters(kThree);
    QQuickItem* first = section(0);
    QQuickItem* box = findItem(first, QStringLiteral("commonSectionEffectToggle"));
    ASSERT_NE(box, nullptr);
    // The effect starts switched on, so the first click must turn it off and the second on again.
    // The header and the box are both checked because they have to agree.
    for (const bool enabled : {false, true}) {
        click(box);
        EXPECT_TRUE(waitFor([&] { return header(0)->property("sectionEffectChecked").toBool() == enabled; }));
        EXPECT_EQ(box->property("checked").toBool(), enabled);
    }

    QQuickItem* loader = findItem(first, QStringLiteral("filterItemsListLoader0"));
    auto* params = loader->property("item").value<QObject*>()->property("elemsModel").value<QAbstractItemModel*>();
    ASSERT_NE(params, nullptr);
    // The role is looked up by name, as its number is the model's own affair.
    const int role = params->roleNames().key("currentValue");
    const QVariant original = params->index(0, 0).data(role);
    stack->setDynamicFilterValue(0, 0, 0, original.toDouble() + 17);
    // Makes sure that the value really changed; otherwise the comparison after the reset would
    // hold without any reset.
    ASSERT_NE(params->index(0, 0).data(role), original);
    // A filter with control points resets from its menu, which takes the reset button's place.
    EXPECT_EQ(findItem(first, QStringLiteral("resetButton")), nullptr);
    QQuickItem* menuButton = findItem(first, QStringLiteral("submenuButton"));
    ASSERT_NE(menuButton, nullptr);
    click(menuButton);
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(waitFor([&] {
        return (entry = item(QStringLiteral("Resetfilter(deleteLocaladjustments)"))) && settled(entry);
    }));
    click(entry);
    EXPECT_TRUE(waitFor([&] { return params->index(0, 0).data(role) == original; }));
}

TEST_F(StackDragTest, TheActiveFilterFollowsFocus)
{
    openPanel(1000, 1100);
    addFilters(kThree);
    // The whole stack in view, so that no section scrolls itself under the pointer.
    QQuickItem* view = scrollView();
    ASSERT_TRUE(waitFor([&] {
        return view->property("contentHeight").toReal() <= view->height() && settled(section(2));
    })) << view->property("contentHeight").toReal() << " in " << view->height();
    // Each row differs from the one before, so every click has to change the active filter, across
    // both neighbouring and distant rows.
    for (const int row : {0, 2, 1}) {
        QQuickItem* loader = findItem(section(row), QStringLiteral("filterItemsListLoader0"));
        ASSERT_NE(loader, nullptr);
        // A section still sliding to its height has its neighbour over its lower part.
        ASSERT_TRUE(waitFor([&] { return settled(loader) && onTop(loader); }));
        clickAt(centreOf(loader));
        EXPECT_TRUE(waitFor([&] { return stack->activeFilterIndex() == row; })) << row << " focus "
            << (window()->activeFocusItem() ? window()->activeFocusItem()->objectName().toStdString() : "none") << " "
            << window()->isActive();
        EXPECT_EQ(section(row)->property("color").value<QColor>(), QColor("#323232"));
        EXPECT_TRUE(header(row)->property("highlighted").toBool());
        EXPECT_EQ(header(row)->property("checked").toBool(), true) << "a tap on the body does not close it";
    }
    // A tap on a header toggles it exactly once and makes its filter active.
    click(header(0));
    EXPECT_TRUE(waitFor([&] { return stack->activeFilterIndex() == 0; }));
    // The loop left this header checked, so one toggle gives false, while a press handled twice
    // would bring it back to true.
    EXPECT_FALSE(header(0)->property("checked").toBool());
}

} // namespace
} // namespace rightpanel_test
