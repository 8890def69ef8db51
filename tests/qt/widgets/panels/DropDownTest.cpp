// The drop-down section list: its list's height, width and scroll bar by
// the number of rows, headers and separators, the shadows by overflow and
// position, the hover and click reports of the preview protocol, the
// closing rules and the keys it refuses.
#include "PanelsScene.h"

#include <dynamicFilters/VelDropDownElement.h>
#include <image/FilesNavigator.h>
#include <testsupport/PublishedImage.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QRectF>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace widgets_test {
namespace {

// A box over a list model of that many rows, each with the header that the
// function gives its row.
QByteArray boxScene(int rows, const QByteArray& headerOf)
{
    // The header function is pasted in as a script expression, so it must be one, such as i => "".
    // The rows are appended on completion, when the host's headerOf property already has its
    // value. The handlers only write to the log: an activation becomes "index:value:viaHover" and
    // the end of hovering "stopped". A change of the current entry therefore comes from the box
    // itself and not from this scene.
    return R"(
        Item {
            id: host
            anchors.fill: parent
            property var log: []
            VelDropDownSectionList {
                objectName: "box"; width: 120; height: 23; currentIndex: 0
                model: ListModel {
                    Component.onCompleted: {
                        for (let i = 0; i < )" +
           QByteArray::number(rows) + R"(; ++i)
                            append({ engineKey: "Row " + i, label: "Row " + i, header: host.headerOf(i) })
                    }
                }
                onActivated: (index, value, viaHover) => host.log = host.log.concat([index + ":" + value + ":" + viaHover])
                onHoverStopped: host.log = host.log.concat(["stopped"])
            }
            property var headerOf: )" + headerOf + R"(
        })";
}

// The helpers look their items up by name at each call, because rows and popup contents come and
// go as the list opens and closes. Tests that build a scene of their own must set shown and box
// themselves before using them.
class DropDownTest : public PanelsFixture {
protected:
    QQuickWindow* shown = nullptr;
    QObject* box = nullptr;

    // Builds the scene, clicks the box and returns once the popup is fully open, its opening
    // transition included. Without a header function every row has an empty header, which makes a
    // list without groups. A failed assertion leaves only this helper, not the test.
    void open(int rows, const QByteArray& headerOf = "i => \"\"")
    {
        shown = scene(boxScene(rows, headerOf), 400, 400);
        ASSERT_TRUE(activate(shown));
        box = item("box");
        ASSERT_NE(box, nullptr);
        click(shown, item("box"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup()->property("opened").toBool(); }));
    }
    QObject* popup() const { return box->property("popup").value<QObject*>(); }
    QQuickItem* list() const { return item("popupMenu"); }
    // The log lives on the box's parent, so this works for scenes whose box sits directly in an
    // item with a log property.
    QStringList log() const
    {
        QStringList lines;
        for (const QVariant& line : item("box")->parentItem()->property("log").toList())
            lines << line.toString();
        return lines;
    }
    // Rows are named by their key without blanks: "Row 1" is item_Row1. The result is null until
    // the list has made that row, which can be after the popup has opened.
    QQuickItem* row(int i) const { return item(QStringLiteral("item_Row%1").arg(i)); }
};

// Ten rows of 23 px and 6 px around them give 236. Eleven would need 259 but the list stops at
// 250, and the popup grows from 120 to 125 for the scroll bar that is then needed.
TEST_F(DropDownTest, ListHeightWidthAndScrollBarByRows)
{
    struct Case {
        int rows;
        qreal height;
        qreal width;
        bool scrollBar;
    };
    const Case cases[] = {{10, 236, 120, false}, {11, 250, 125, true}};
    for (const Case& c : cases) {
        open(c.rows);
        EXPECT_EQ(list()->implicitHeight(), c.height) << c.rows;
        EXPECT_EQ(popup()->property("width").toReal(), c.width) << c.rows;
        EXPECT_EQ(item("imageBordersScroll")->isVisible(), c.scrollBar) << c.rows;
        EXPECT_EQ(row(0)->height(), 23);
        // Drops this case's window before the next one is built. The shown and box pointers belong
        // to it and must not be used until open sets them again.
        window.reset();
    }
}

// Four rows in two groups, "Cool" for rows 0 and 1 and "Warm" for rows 2 and 3. The expected
// height of 153 is two titles of 25, three rows of 23, one row of 28 and the 6 px that a plain
// list has too.
TEST_F(DropDownTest, HeadersIndentRowsAndSeparateGroups)
{
    open(4, R"(i => i < 2 ? "Cool" : "Warm")");
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup()->property("sectionsPresent").toBool(); }));
    // The list lays its rows out again once it knows where the groups end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->implicitHeight() == qreal(2 * 25 + 3 * 23 + 28 + 6); }));
    struct Case {
        int row;
        qreal height;
    };
    // Row 1 gets 5 px more as the gap before the next title. Row 3 also ends its group, but
    // nothing follows it, so it keeps the plain height.
    const Case cases[] = {{0, 23}, {1, 28}, {2, 23}, {3, 23}};
    for (const Case& c : cases)
        EXPECT_EQ(row(c.row)->height(), c.height) << "row " << c.row << ": last of a group followed by another";
    // Without the item_ prefix the name is that of the text inside the row, which carries the
    // indent.
    EXPECT_EQ(item("Row0")->property("leftPadding").toReal(), 15) << "rows indent under headers";
}

// An elided row or group title shows whole in a tip while hovered.
TEST_F(DropDownTest, ElidedRowsAndGroupTitlesShowWholeInATip)
{
    // Both rows share one header, so the list has a single title, and it stands above the row
    // named item_Short.
    shown = scene(R"(
        VelDropDownSectionList {
            objectName: "box"; width: 120; height: 23; currentIndex: 0
            model: ListModel {
                ListElement { engineKey: "Short"; label: "Short"; header: "Split toning warm group" }
                ListElement { engineKey: "Long"; label: "Selenium toning of deep shadows"; header: "Split toning warm group" }
            }
        })",
                  400, 400);
    ASSERT_TRUE(activate(shown));
    box = item("box");
    click(shown, item("box"));
    // The popup can be open before its rows exist, so the wait asks for both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup()->property("opened").toBool() && item("item_Long"); }));
    struct Case {
        const char* hovered; // an item of the row or the group title
        const char* tip;     // the tip's text item
        const char* whole;
    };
    // A tip's text item is named after the last word of its text: "deep shadows" gives
    // shadowsTooltipText, "warm group" gives groupTooltipText.
    const Case cases[] = {
        {"item_Long", "shadowsTooltipText", "Selenium toning of deep shadows"},
        {"item_Short", "groupTooltipText", "Split toning warm group"},
    };
    for (const Case& c : cases) {
        // The title is reached from its first row, at a point 20 px in and 6 px above the row's
        // top edge.
        QQuickItem* target = item(QString::fromLatin1(c.hovered));
        // The group title stands just above its first row.
        const QPoint at = std::string_view(c.hovered) == "item_Long" ? centreOf(target)
                                                                      : target->mapToScene({20, -6}).toPoint();
        hover(shown, at);
        // The tip opens after a delay and may not exist before, so it is looked up again at each
        // check instead of being kept in a pointer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QString::fromLatin1(c.tip)) && item(QString::fromLatin1(c.tip))->isVisible(); }, 5000))
            << c.tip;
        EXPECT_EQ(item(QString::fromLatin1(c.tip))->property("text").toString(), QString::fromLatin1(c.whole));
    }
}

// The counterpart of the indent of 15 under headers: rows whose headers are all empty form no
// sections and stay at 6.
TEST_F(DropDownTest, RowsWithoutHeadersKeepTheSmallIndent)
{
    open(3);
    EXPECT_FALSE(popup()->property("sectionsPresent").toBool());
    EXPECT_EQ(item("Row0")->property("leftPadding").toReal(), 6);
}

TEST_F(DropDownTest, ShadowsFollowOverflowAndPosition)
{
    struct Case {
        int rows;      // 244 px of list view: 11 rows overflow by 9, 12 by 32, 15 by 101
        qreal contentY;
        const char* state;
    };
    // With 15 rows the end is at 101. At 71 there are 30 px left and the bottom shadow still
    // shows; at 72 there are 29 and it goes. The top shadow is likewise absent 29 px from the
    // start. A list that overflows by only 9 px keeps the bottom shadow even when scrolled to its
    // end.
    const Case cases[] = {
        {5, 0, "doNotShowAnyShadows"},
        {11, 0, "showOnlyBottomShadow"},
        {11, 9, "showOnlyBottomShadow"},
        {12, 0, "showOnlyBottomShadow"},
        {12, 31, "showOnlyTopShadow"},
        {15, 29, "showOnlyBottomShadow"},
        {15, 50, "showBothShadows"},
        {15, 71, "showBothShadows"},
        {15, 72, "showOnlyTopShadow"},
    };
    for (const Case& c : cases) {
        open(c.rows);
        QQuickItem* view = item("FT_DropdownValues");
        // Writing the position directly puts the view at an exact pixel, which a wheel or a drag
        // would not.
        view->setProperty("contentY", c.contentY);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->property("state").toString(), QString::fromLatin1(c.state))
            << c.rows << " rows at " << c.contentY;
        const QString state = view->property("state").toString();
        // The shadows are compared with the state actually read, so that a right state name with
        // the wrong shadow visible fails as well.
        EXPECT_EQ(item("topShadow")->isVisible(), state == "showBothShadows" || state == "showOnlyTopShadow");
        EXPECT_EQ(item("bottomShadow")->isVisible(), state == "showBothShadows" || state == "showOnlyBottomShadow");
        window.reset();
    }
}

// Hovering reports with viaHover true and leaves the box's text alone; a click reports with false
// and changes the entry. Moving from row to row must not report an end in between: "stopped" comes
// once, after the last row.
TEST_F(DropDownTest, HoverReportsEachRowThenTheEndAndAClickCloses)
{
    open(5);
    // The list's rows come after the list itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(2) != nullptr; }));
    for (int i = 0; i < 3; ++i)
        hover(shown, centreOf(row(i)));
    // A point in the window that lies outside both the box and its list.
    hover(shown, QPoint(390, 390));
    EXPECT_EQ(log(), (QStringList{"0:Row 0:true", "1:Row 1:true", "2:Row 2:true", "stopped"}));
    EXPECT_EQ(item("Label")->property("text").toString(), QStringLiteral("Row 0"));

    hover(shown, centreOf(row(3)));
    click(shown, row(3));
    // Looks for the click among the lines instead of comparing the whole log, since hovering row 3
    // has already added a line of its own.
    EXPECT_TRUE(log().contains("3:Row 3:false"));
    // Waits for visible to turn false and not just opened, so the closing transition is over too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup()->property("visible").toBool(); }));
    EXPECT_EQ(box->property("currentIndex").toInt(), 3) << "the clicked row becomes current";
}

// Both names of a row lose the blank, the row's own and that of the text in it: "Continuous Tone"
// becomes item_ContinuousTone and ContinuousTone.
TEST_F(DropDownTest, KeysWithBlanksNameTheRowWithoutThem)
{
    shown = scene(R"(
        VelDropDownSectionList {
            objectName: "box"; width: 160; height: 23
            model: ListModel { ListElement { engineKey: "Continuous Tone"; label: "Continuous Tone" } }
        })", 300, 200);
    ASSERT_TRUE(activate(shown));
    box = item("box");
    click(shown, item("box"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("item_ContinuousTone") != nullptr; }));
    EXPECT_NE(item("ContinuousTone"), nullptr);
}

// The whole entry of a cut closed box shows beside the box in its row, on
// the side with room: over neither the box, which would take its click, nor
// the controls above and below it, where the pointer may go next.
TEST_F(DropDownTest, ACutEntrysTipStandsBesideTheBoxInItsRow)
{
    struct Case {
        const char* name;
        int boxX;    // the box's left in a window 400 wide
        bool onLeft; // where the tip stands
    };
    // At 250 the box ends at 340 and leaves 60 px on its right against 250 on its left. At 0 there
    // is no room on the left and 310 px on the right.
    const Case cases[] = {{"a box with its row's name at its left", 250, true},
                          {"a box at the window's left edge", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box takes 87 to 110 px in height, and the bars above and below end and begin 4 px
        // from it. A tip in the box's row thus has 23 px of height at most.
        shown = scene(R"(
            Item {
                anchors.fill: parent
                Rectangle { objectName: "above"; x: 0; y: 60; width: 400; height: 23 }
                VelDropDownSectionList {
                    objectName: "box"; x: )" +
                          QByteArray::number(c.boxX) + R"(; y: 87; width: 90; height: 23
                    currentIndex: 0
                    model: ListModel { ListElement { engineKey: "Textured"; label: "Textured & Fine Art" } }
                }
                Rectangle { objectName: "below"; x: 0; y: 114; width: 400; height: 23 }
            })",
                      400, 200);
        ASSERT_TRUE(activate(shown));
        QQuickItem* box = item("box");
        // The tip is there for a cut entry, so the label has to be elided at this width or the
        // rest would test nothing.
        ASSERT_TRUE(item("Label")->property("truncated").toBool()) << "the entry is cut in the box";
        hover(shown, centreOf(box));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return item("ArtTooltipText") && item("ArtTooltipText")->isVisible(); }, 5000));
        // Measures the item around the text, since the text alone is smaller than what the tip
        // covers.
        QQuickItem* tip = item("ArtTooltipText")->parentItem();
        // Brings items with different parents into the window's coordinates, where they can be
        // compared.
        const auto sceneRect = [](QQuickItem* of) {
            return of->mapRectToScene(QRectF(0, 0, of->width(), of->height()));
        };
        const QRectF at = sceneRect(tip);
        EXPECT_EQ(item("ArtTooltipText")->property("text").toString(), QStringLiteral("Textured & Fine Art"));
        for (const char* other : {"box", "above", "below"})
            EXPECT_FALSE(at.intersects(sceneRect(item(QString::fromLatin1(other)))))
                << "the tip at " << at.left() << "," << at.top() << " " << at.width() << "x" << at.height()
                << " covers " << other;
        // For the box at the left edge this expects false. Together with not touching the box and
        // staying within its row, that leaves only the right side for the tip.
        EXPECT_EQ(at.right() <= sceneRect(box).left(), c.onLeft);
        EXPECT_GE(at.top(), sceneRect(box).top()) << "the tip stands in the box's row";
        EXPECT_LE(at.bottom(), sceneRect(box).bottom()) << "the tip stands in the box's row";
        EXPECT_TRUE(QRectF(0, 0, 400, 200).contains(at)) << "the tip lies in the window";
        window.reset();
    }
}

// With dynamycFilter set the model is a list of element objects. Their engine value is what the
// box reports and names the rows by, while their label is what it shows: "hard" is logged, never
// "Much Harder Contrast".
TEST_F(DropDownTest, ElementListsReportEngineValuesShowTheIconAndSizeTheBoxByTheLongestLabel)
{
    shown = scene(R"(
        Item {
            id: host
            anchors.fill: parent
            property var elements: []
            property var log: []
            VelDropDownSectionList {
                objectName: "box"; width: 300; height: 23; currentIndex: 0
                dynamycFilter: true
                model: host.elements
                onActivated: (index, value, viaHover) => host.log = host.log.concat([index + ":" + value + ":" + viaHover])
            }
        })", 400, 400);
    ASSERT_TRUE(activate(shown));
    // The list given to the scene holds plain pointers, so this vector keeps the elements alive
    // while the box reads them.
    std::vector<std::unique_ptr<ui::dynamicFilter::VelDropDownElement>> owned;
    QVariantList elements;
    for (const auto& [value, label, icon] : {std::tuple{"soft", "Soft", ""},
                                            std::tuple{"hard", "Much Harder Contrast", "qrc:/app/res/images/icon-search.svg"}}) {
        owned.push_back(std::make_unique<ui::dynamicFilter::VelDropDownElement>(
            QJsonObject{{"engineValue", value}, {"label", label}}, QString()));
        owned.back()->setIconUrl(QString::fromLatin1(icon));
        elements << QVariant::fromValue(static_cast<QObject*>(owned.back().get()));
    }
    box = item("box");
    // The scene starts with an empty list and gets its elements only now, so the box has to pick
    // up its text, icon and width from a model that changes after it was made.
    item("box")->parentItem()->setProperty("elements", elements);
    QQuickItem* label = item("Label");
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Soft"));
    // The icon has no name to find it by: it is the first child beside the label, and this check
    // depends on that order.
    EXPECT_EQ(label->parentItem()->childItems().first()->isVisible(), false) << "no icon for an element without one";
    // Wide enough for the longest label, not the whole box.
    EXPECT_GT(label->width(), 60);
    // "Soft" is shown, yet the width is that of the longer label. It is held between bounds
    // because the exact figure depends on the font; 200 keeps it clearly under the box's 300.
    EXPECT_LT(label->width(), 200);

    click(shown, item("box"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup()->property("opened").toBool(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("item_hard") != nullptr; }));
    hover(shown, centreOf(item("item_hard")));
    click(shown, item("item_hard"));
    // The whole log is compared: one report for the hover and one for the click, with no repeat of
    // either.
    EXPECT_EQ(log(), (QStringList{"1:hard:true", "1:hard:false"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup()->property("visible").toBool(); }));
    EXPECT_TRUE(label->parentItem()->childItems().first()->isVisible()) << "the current element's icon in the box";
}

TEST_F(DropDownTest, ArrowsNeverStepTheEntry)
{
    open(5);
    // Opening was only needed to set up the box; the keys are to reach the closed one, so the list
    // must be gone before they are sent.
    popup()->setProperty("visible", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup()->property("visible").toBool(); }));
    // Entry 2 of 0 to 4 has a neighbour on both sides, so neither arrow is held back by an end of
    // the list.
    box->setProperty("currentIndex", 2);
    qobject_cast<QQuickItem*>(box)->forceActiveFocus();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(shown, key);
    EXPECT_EQ(box->property("currentIndex").toInt(), 2);
}

// Unlike a click on a row, a key only reports the row it picks and leaves currentIndex to whoever
// handles the report. The scene's handler merely logs, so the entry must still be 2 afterwards.
TEST_F(DropDownTest, KeysThatPickARowReportItAsAClickAndLeaveTheEntryToTheView)
{
    open(5);
    popup()->setProperty("visible", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup()->property("visible").toBool(); }));
    struct Case {
        Qt::Key key;
        const char* reported;
    };
    // All five labels start with R, so the letter alone matches every row and the one chosen shows
    // where the search begins: after entry 2, at row 3.
    const Case cases[] = {
        {Qt::Key_Home, "0:Row 0:false"},
        {Qt::Key_End, "4:Row 4:false"},
        {Qt::Key_R, "3:Row 3:false"}, // type-ahead: the next row after the current one
    };
    for (const Case& c : cases) {
        // Each key starts from the same entry and an empty log, so that one case cannot satisfy or
        // spoil the next.
        box->setProperty("currentIndex", 2);
        item("box")->parentItem()->setProperty("log", QVariantList{});
        qobject_cast<QQuickItem*>(box)->forceActiveFocus();
        QTest::keyClick(shown, c.key);
        EXPECT_EQ(log(), QStringList{QString::fromLatin1(c.reported)}) << c.reported;
        EXPECT_EQ(box->property("currentIndex").toInt(), 2) << "the view did not apply it";
    }
}

TEST_F(DropDownTest, HintShowsOverTheClosedBoxOnlyWhileItHasAText)
{
    shown = scene(boxScene(5, "i => \"\""), 400, 400);
    ASSERT_TRUE(activate(shown));
    box = item("box");
    box->setProperty("tooltipHintText", "Select the EV spacing between each images in the series");
    // The tip over the box itself, once it is made: it is made the first
    // time it is to show. The box's own entry, cut short, has a tip over the
    // box too: that one is not the hint.
    const auto hint = [&]() -> QObject* {
        for (QObject* child : box->findChildren<QObject*>())
            if (child->inherits("QQuickToolTip") && child->property("parent").value<QObject*>() == box &&
                child->property("text") != box->property("currentText"))
                return child;
        return nullptr;
    };
    // A hint that has not been made yet counts as not showing, so the wait for false needs no tip
    // to exist.
    const auto hintShows = [&](bool shows) {
        return QTest::qWaitFor([&] { return (hint() && hint()->property("opened").toBool()) == shows; }, 5000);
    };

    hover(shown, centreOf(item("box")));
    ASSERT_TRUE(hintShows(true));
    ASSERT_NE(item("seriesTooltipText"), nullptr);
    EXPECT_TRUE(item("seriesTooltipText")->isVisible()) << "the hint shows its text";
    hover(shown, QPoint(390, 390));
    EXPECT_TRUE(hintShows(false));

    // Over the open list the box is not hovered: the hint goes.
    hover(shown, centreOf(item("box")));
    ASSERT_TRUE(hintShows(true));
    click(shown, item("box"));
    // The third condition of the next step is a row to point at, so the wait covers the row as
    // well as the popup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup()->property("opened").toBool() && row(3); }, 5000));
    hover(shown, centreOf(row(3)));
    EXPECT_TRUE(hintShows(false)) << "over the list";
    // Closed by a call and not by a click, which leaves the entry as it was and the pointer over
    // the former list.
    QMetaObject::invokeMethod(popup(), "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup()->property("visible").toBool(); }, 5000));

    // An emptied hint closes while the pointer rests on the box.
    hover(shown, centreOf(item("box")));
    ASSERT_TRUE(hintShows(true));
    box->setProperty("tooltipHintText", "");
    EXPECT_TRUE(hintShows(false)) << "emptied";
}

// The box lies at 50 to 73 px in the content. Scrolled to 40 it is 10 px below the panel's top and
// the list stays open; at 60 its top edge is 10 px above, and the list closes although part of the
// box is still in view.
TEST_F(DropDownTest, ScrollingTheBoxOutOfThePanelClosesItAndFreezesThePanelMeanwhile)
{
    shown = scene(R"(
        VelFlickable {
            id: contentScrollView
            objectName: "contentScrollView"; width: 300; height: 200; contentHeight: 1000
            VelDropDownSectionList {
                objectName: "box"; y: 50; width: 120; height: 23
                model: ListModel { ListElement { engineKey: "a"; label: "A" } ListElement { engineKey: "b"; label: "B" } }
            }
        })", 300, 400);
    ASSERT_TRUE(activate(shown));
    box = item("box");
    QObject* view = item("contentScrollView");
    click(shown, item("box"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup()->property("opened").toBool(); }));
    // The open list turns this switch of the panel off. Writing contentY from here still moves the
    // content, which is how the test scrolls under an open list.
    EXPECT_FALSE(view->property("isContentChangingEnabled").toBool());
    view->setProperty("contentY", 40);
    QTest::qWait(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->property("contentY").toReal() > 30; }, 3000));
    EXPECT_TRUE(popup()->property("opened").toBool()) << "still in view";
    view->setProperty("contentY", 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup()->property("visible").toBool(); }, 3000));
    EXPECT_TRUE(view->property("isContentChangingEnabled").toBool()) << "restored on closing";
}

}
} // namespace widgets_test

namespace widgets_test {
namespace {

// The preview protocol as the finishing view wires it, over the real
// toning presets of the black-and-white application and its controller, on
// a generated photograph that the engine renders into the provider's preview.
class PreviewTest : public PanelsFixture {
protected:
    // The presets model and its controller are looked up in this application's context, so the
    // fixture is started with its configuration.
    PreviewTest() : PanelsFixture(ui::common::ApplicationConfiguration::DuvuroLumo) {}

    void openPhotograph()
    {
        auto* navigator = qobject_cast<ui::image::FilesNavigator*>(contextObject("FilesNavigator"));
        ASSERT_NE(navigator, nullptr);
        // No side over 512 px: the engine's whole-image render is then at the
        // preview's own level, so that each change gives frames of one look
        // and not a coarse one first.
        navigator->setFiles({QUrl::fromLocalFile(
            QString::fromStdString(generatedPhoto(folder / "photo", "jpeg", "480x320").string()))});
        // The progress popup goes away when loading ends; the first frame after it, whatever it
        // shows, becomes the starting value of frame.
        QObject* progress = contextObject("ProgressBarPopupController");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !progress->property("visible").toBool(); }, 20000));
        ASSERT_TRUE(nextFrame([](const QImage&) { return true; }));
    }
    // Waits for the provider's preview to be one the condition accepts,
    // which then is the frame.
    bool nextFrame(const std::function<bool(const QImage&)>& accepted)
    {
        // Polls the image currently published. A frame that is null or refused leaves the member
        // as it was, so after a timeout frame still holds the last accepted one.
        QObject* provider = contextObject("PixmapProvider");
        return QTest::qWaitFor(
            [&] {
                const QImage shown = testsupport::publishedImage(*engine, provider->property("output").toString());
                if (shown.isNull() || !accepted(shown))
                    return false;
                frame = shown;
                return true;
            },
            20000);
    }
    // Compares whole images for equality, so a frame that differs in a single pixel keeps it
    // waiting.
    bool frameBecomes(const QImage& expected)
    {
        return nextFrame([&](const QImage& image) { return image == expected; });
    }
    bool frameLeaves(const QImage& former)
    {
        return nextFrame([&](const QImage& image) { return image != former; });
    }
    // The open list's rows, from the top.
    std::vector<QQuickItem*> rows() const
    {
        // The content item also holds children that are not rows, and its child order need not
        // follow the screen. Filtering by name and sorting by height makes index i the i-th row
        // from the top.
        std::vector<QQuickItem*> found;
        for (QQuickItem* candidate :
             item("FT_DropdownValues")->property("contentItem").value<QQuickItem*>()->childItems())
            if (candidate->objectName().startsWith("item_"))
                found.push_back(candidate);
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return found;
    }
    QImage frame;
};

// The box is bound to the model's selected index and only forwards its reports: a hover applies a
// preset for the moment, leaving restores the cached one and a click applies it with a history
// step. Every stage is checked both in the model and in the rendered pixels.
TEST_F(PreviewTest, HoveredRowsPreviewWithoutHistoryLeavingRestoresAndAClickKeepsOneStep)
{
    // An assertion in the helper leaves only the helper; this wrapper ends the test too, which has
    // nothing to compare without a first frame.
    ASSERT_NO_FATAL_FAILURE(openPhotograph());
    const QImage unchanged = frame;
    QObject* presets = contextObject("FilterParametersModelToningPresets");
    QObject* history = contextObject("HistoryCommandController");
    ASSERT_NE(presets, nullptr);
    ASSERT_NE(history, nullptr);
    QQuickWindow* shown = scene(R"(
        VelDropDownSectionList {
            objectName: "box"; width: 120; height: 23
            model: FilterParametersModelToningPresets
            currentIndex: model.selectedIndex
            // 32: the toning preset's history command.
            onActivated: (index, value, viaHover) =>
                FilterParametersControl.applyParametersPreset(index, model.modelName(), 32, viaHover)
            onHoverStopped: FilterParametersControl.restoreCachedParametersPreset()
        })", 400, 400);
    ASSERT_TRUE(activate(shown));
    QObject* box = item("box");
    QObject* popup = box->property("popup").value<QObject*>();
    // The index, the history position and the box's text before any hovering are what previews
    // must leave untouched or bring back.
    const int before = presets->property("selectedIndex").toInt();
    const uint steps = history->property("currentIndex").toUInt();
    const QString text = item("Label")->property("text").toString();
    click(shown, item("box"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000));
    // Rows up to index 3 are used below, so at least four must exist before the first is hovered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() >= 4; }, 5000));

    // Each hovered row changes the preview's pixels from the row before.
    std::vector<QImage> previews{unchanged};
    // The unhovered picture sits at index 0, so previews[i] is the frame of row i. Each row is
    // compared with the one just before it, as the preview passes straight from one to the next.
    for (int i = 1; i <= 3; ++i) {
        hover(shown, centreOf(rows()[i]));
        EXPECT_EQ(presets->property("selectedIndex").toInt(), i) << "previewing row " << i;
        EXPECT_TRUE(frameLeaves(previews.back())) << "row " << i << " changes the preview";
        previews.push_back(frame);
    }
    EXPECT_EQ(history->property("currentIndex").toUInt(), steps) << "no history while previewing";
    EXPECT_EQ(item("Label")->property("text").toString(), text) << "the box keeps its text";
    hover(shown, QPoint(390, 390));
    EXPECT_EQ(presets->property("selectedIndex").toInt(), before) << "leaving restores";
    EXPECT_TRUE(frameBecomes(unchanged)) << "leaving restores the preview's pixels exactly";

    // The row's settled frame is awaited before the click, so that the later comparison with
    // previews[2] rests on a picture already seen to be reproducible.
    hover(shown, centreOf(rows()[2]));
    EXPECT_TRUE(frameBecomes(previews[2])) << "a row previews as it did before";
    click(shown, rows()[2]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 5000));
    EXPECT_EQ(presets->property("selectedIndex").toInt(), 2) << "the click stays in force";
    EXPECT_NE(history->property("currentIndex").toUInt(), steps) << "the click is a history step";

    // The clicked row's pixels are what a later preview returns to.
    click(shown, item("box"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() >= 4; }, 5000));
    // Leaving must now return to row 2 and not to the first picture: the click has replaced what a
    // preview restores.
    hover(shown, centreOf(rows()[3]));
    EXPECT_TRUE(frameBecomes(previews[3]));
    hover(shown, QPoint(390, 390));
    EXPECT_TRUE(frameBecomes(previews[2])) << "the click keeps the row's preview";

    // An undo closes an open list and takes the preview back.
    ASSERT_TRUE(QMetaObject::invokeMethod(history, "undo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 5000));
    EXPECT_TRUE(frameBecomes(unchanged));
}

}
} // namespace widgets_test
