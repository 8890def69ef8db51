// The panels' scroll view: the band it brings into view, the one re-aim at
// a growing bottom, the snap to the end, the displayed flags to the pixel,
// the position kept over hide and show; the line states and the collapser.
#include "PanelsScene.h"

#include <QColor>
#include <QCoreApplication>
#include <QTest>

namespace widgets_test {
namespace {

// The view is 100 tall over 1000 of content, so contentY runs from 0 to 900. Each Tracked item
// adds itself to the view's array once it is complete. At contentY 300 the visible band is 300 to
// 400: an item 50 tall at y 250 ends exactly on its top edge, one at 249 ends a pixel short, one
// at 400 starts on the bottom edge and one at 401 a pixel past it. The item at 900 lies far
// outside and counts as displayed through isAlwaysDisplayed alone.
const QByteArray kView = kClockKeeper + R"(
    VelFlickable {
        id: view
        objectName: "view"; width: 200; height: 100; contentWidth: 200; contentHeight: 1000
        component Tracked: Item {
            property bool displayed: false
            width: 10; height: 50
            Component.onCompleted: view.trackIsObjDisplayedArr.push(this)
        }
        Tracked { objectName: "touchesTop"; y: 250 }
        Tracked { objectName: "aboveTop"; y: 249 }
        Tracked { objectName: "touchesBottom"; y: 400 }
        Tracked { objectName: "belowBottom"; y: 401 }
        Tracked { objectName: "pinned"; y: 900; property bool isAlwaysDisplayed: true }
    })";

class FlickableTest : public PanelsFixture {
protected:
    QObject* view = nullptr;
    // A member, so it exists before SetUp builds the scene and its animations.
    VirtualClock clock;

    // Each test of this fixture starts settled at contentY 300, the position its expected numbers
    // are worked out from.
    void SetUp() override
    {
        scene(kView, 300, 200);
        view = item("view");
        ASSERT_NE(view, nullptr);
        scrollTo(300);
    }
    // Writes contentY, then lets 1100 ms pass, the span after which the tests here expect a slide
    // to have ended. Without the wait, the next step would start from a position still in motion.
    void scrollTo(qreal y)
    {
        view->setProperty("contentY", y);
        clock.advanceBy(1100);
    }
    qreal contentY() const { return view->property("contentY").toReal(); }
    // Calls the QML function by name, with the arguments wrapped as QVariant to match its untyped
    // parameters. A failed ASSERT leaves this helper only; the calling test runs on with the
    // failure recorded.
    void showSection(qreal top, qreal bottom)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(view, "showSection", Q_ARG(QVariant, top), Q_ARG(QVariant, bottom)));
    }
};

TEST_F(FlickableTest, ShowSectionScrollsAsLittleAsNeeded)
{
    struct Case {
        const char* name;
        qreal top, bottom;
        bool enabled;
        qreal expected;
    };
    // Aligning a bottom edge means contentY = bottom - 100, the view's height: 500 gives 400 and
    // 150 gives 50, while 40 would give -60 and is clamped to 0. The section from 250 to 420 is
    // 170 tall and cannot fit, so its top decides.
    const Case cases[] = {
        {"taller than the view: top aligned", 250, 420, true, 250},
        {"already visible: stays", 320, 380, true, 300},
        {"below: bottom aligned", 450, 500, true, 400},
        {"above: bottom aligned", 100, 150, true, 50},
        {"above, clamped at 0", 10, 40, true, 0},
        {"frozen", 450, 500, false, 300},
    };
    for (const Case& c : cases) {
        scrollTo(300);
        view->setProperty("isContentChangingEnabled", c.enabled);
        showSection(c.top, c.bottom);
        clock.advanceBy(500);
        // Half a second in, a slide must not have arrived yet. The cases that expect 300 never
        // leave their start, so this check would fail for them.
        if (c.expected != 300)
            EXPECT_NE(contentY(), c.expected) << c.name << ": slides, does not jump";
        clock.advanceBy(600);
        EXPECT_EQ(contentY(), c.expected) << c.name;
        // The end of the content is at contentY 900 and no case goes there, so the mark of a slide
        // to the bottom must stay off.
        EXPECT_FALSE(view->property("isRunningScrollToBottom").toBool()) << c.name;
        // Switched back on after each case, so that a case placed after the frozen one would again
        // start with a view that can move.
        view->setProperty("isContentChangingEnabled", true);
    }
}

TEST_F(FlickableTest, SlideToTheBottomReAimsOnceWhenTheContentGrows)
{
    // The section ends with the content, so the target is 1000 - 100 = 900, the largest contentY,
    // and the slide counts as one to the bottom.
    showSection(950, 1000);
    EXPECT_TRUE(view->property("isRunningScrollToBottom").toBool());
    clock.advanceBy(500);
    // Growing to 1200 in mid-slide moves the end from 900 to 1100.
    view->setProperty("contentHeight", 1200);
    clock.advanceBy(600);
    // 1100 ms after the start the first slide's time is over. A view that jumped to the new end
    // would already stand at 1100.
    EXPECT_LT(contentY(), 1100) << "the re-aim slides";
    clock.advanceBy(300);
    // A second growth, during the re-aim, puts the end at 1300. The view must still stop at 1100,
    // the end that the single re-aim was sent to.
    view->setProperty("contentHeight", 1400);
    // Long enough for the re-aim to finish and for a wrongly started second one to move the view
    // visibly past 1100.
    clock.advanceBy(1200);
    EXPECT_EQ(contentY(), 1100) << "one re-aim only";
    EXPECT_FALSE(view->property("isRunningScrollToBottom").toBool());
}

// A slide to the bottom cut short by another scroll does not carry its
// re-aim over to that scroll: it ends where it was sent.
TEST_F(FlickableTest, AnInterruptedSlideToTheBottomLeavesTheNextScrollAlone)
{
    showSection(950, 1000);
    clock.advanceBy(200);
    // 200 ms into the slide towards 900, a plain write of contentY takes over. A re-aim left
    // pending would pull the view on to the content's end instead of letting it rest at 300.
    view->setProperty("contentY", 300);
    clock.advanceBy(1100);
    EXPECT_EQ(contentY(), 300);
    EXPECT_FALSE(view->property("isRunningScrollToBottom").toBool());
}

TEST_F(FlickableTest, ReachingTheEndSnapsWithoutSliding)
{
    // The content's end is now 390 - 100 = 290, just above the current 300. The clock is not
    // advanced before the check, so a slide would still be on its way; reading exactly 290 shows
    // the snap.
    view->setProperty("contentHeight", 390);
    QCoreApplication::processEvents();
    EXPECT_EQ(contentY(), 290);
}

TEST_F(FlickableTest, DisplayedFlagsAreExactToThePixelAndDropDestroyedItems)
{
    struct Case {
        const char* name;
        bool displayed;
    };
    const Case cases[] = {
        {"touchesTop", true}, {"aboveTop", false}, {"touchesBottom", true}, {"belowBottom", false}, {"pinned", true},
    };
    // The flags are read as SetUp's scroll to 300 left them; the test has not asked for a check
    // itself yet.
    for (const Case& c : cases)
        EXPECT_EQ(item(QString::fromLatin1(c.name))->property("displayed").toBool(), c.displayed) << c.name;

    // The item goes while its entry is still in the view's array. The check invoked next has to
    // cope with that entry and drop it, leaving 4 of the 5 that registered.
    delete item("aboveTop");
    QCoreApplication::processEvents();
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "checkForObjectsOnTheScreen"));
    EXPECT_EQ(view->property("trackIsObjDisplayedArr").toList().size(), 4);
    EXPECT_TRUE(item("touchesTop")->property("displayed").toBool()) << "the others keep their flags";
}

TEST_F(FlickableTest, ShownAgainSlidesBackToTheSavedPosition)
{
    view->setProperty("visible", false);
    // Moved while hidden: the position to come back to is the one held at the moment of hiding,
    // 300, not this later 0.
    scrollTo(0);
    view->setProperty("visible", true);
    clock.advanceBy(500);
    // Strictly between 0 and 300 half-way through, so the return is a slide and not a jump.
    EXPECT_GT(contentY(), 0);
    EXPECT_LT(contentY(), 300);
    clock.advanceBy(600);
    EXPECT_EQ(contentY(), 300);
}

// Has no scene or clock of its own; each test builds what it needs.
class PartsTest : public PanelsFixture {};

TEST_F(PartsTest, LineStatesDrawTheirRowsAndDot)
{
    struct Case {
        const char* state;
        const char* top;
        const char* bottom;
        bool dot;
    };
    // The top colour is read from the line item itself, the bottom one from its child. Eight-digit
    // colours start with the alpha in Qt, so #00000000 draws nothing.
    const Case cases[] = {
        {"default", "#000000", "#414141", false},
        {"settings", "#00000000", "#454546", false},
        {"highlighted", "#ffcf2e", "#00000000", true},
    };
    scene(R"(VelHorizontalLine { objectName: "line"; width: 200; height: 4 })");
    QQuickItem* line = item("line");
    // One line is switched through all states in turn, so a value left over from the state before
    // would show up as well.
    for (const Case& c : cases) {
        line->setProperty("state", QString::fromLatin1(c.state));
        EXPECT_EQ(line->property("color").value<QColor>(), QColor(c.top)) << c.state;
        EXPECT_EQ(item("horizontalLineBottom")->property("color").value<QColor>(), QColor(c.bottom)) << c.state;
        EXPECT_EQ(item("horizontalLineCircle")->isVisible(), c.dot) << c.state;
    }
    // Read after the loop, thus in the highlighted state, where the dot is visible. The line is 4
    // high, so its lower row takes 2.
    EXPECT_EQ(item("horizontalLineBottom")->height(), 2) << "half of the line's own height";
    EXPECT_EQ(item("horizontalLineCircle")->width(), 6);
    EXPECT_EQ(item("horizontalLineCircle")->y(), -2);
}

TEST_F(PartsTest, InfoSectionReportsItsEffectBoxAndFoldsItsExplanation)
{
    // The rectangle under the first switch measures how much height that switch takes in the
    // column. The reported list collects the value of each enable signal.
    QQuickWindow* win = scene(R"(
        Column {
            width: 300
            VelInfoSectionSwitch {
                id: info
                objectName: "info"; width: 300
                labelText: "<b>Ghost</b> Reduction"; aboutTooltipText: "Removes ghosts."
                property var reported: []
                onEnableClicked: (enableVal) => reported.push(enableVal)
            }
            Rectangle { objectName: "below"; width: 10; height: 10 }
            VelInfoSectionSwitch {
                objectName: "withPreview"; width: 300
                previewCheckbox: Component { Rectangle { objectName: "preview"; implicitWidth: 14; implicitHeight: 14 } }
            }
        })",
          320, 200);
    QQuickItem* info = item("info");
    // Searched below this one switch, because the second switch in the scene has parts with the
    // same object names.
    QQuickItem* effect = findByProperty(info, "objectName", "commonSectionEffectToggle");
    QQuickItem* question = findByProperty(info, "objectName", "tooltipCheckbox");
    QQuickItem* chevron = findByProperty(info, "objectName", "expandToggle");
    QQuickItem* about = findByProperty(info, "objectName", "velTooltipSection");
    ASSERT_TRUE(effect && question && chevron && about);

    EXPECT_EQ(info->height(), 30);
    EXPECT_EQ(item("below")->y(), 30) << "a folded explanation leaves no band";
    EXPECT_FALSE(chevron->isVisible());
    EXPECT_TRUE(info->property("checked").toBool());
    EXPECT_EQ(findByProperty(info, "objectName", "sectionText")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_FALSE(findByProperty(info, "objectName", "previewLoader")->isVisible()) << "no element without a preview";
    EXPECT_NE(findByProperty(item("withPreview"), "objectName", "preview"), nullptr);

    // The list must read exactly true, false: one report per click, each with the value switched
    // to.
    click(win, effect);
    click(win, effect);
    EXPECT_EQ(info->property("reported").toList(), QVariantList({true, false}));

    click(win, question);
    EXPECT_TRUE(about->isVisible());
    // The result is not checked here; if the wait runs out, the check of the rectangle's y below
    // fails.
    QTest::qWaitFor([&] { return item("below")->y() > 30; }); // the column lays out on the next frame
    EXPECT_EQ(about->y(), 30) << "directly under the row";
    EXPECT_EQ(item("below")->y(), 30 + about->height());

    // The chevron is not visible in this switch and cannot be clicked, so its checked property
    // stands in for closing and opening the section.
    chevron->setProperty("checked", false);
    EXPECT_FALSE(about->isVisible()) << "folds away with the section";
    chevron->setProperty("checked", true);
    EXPECT_FALSE(about->isVisible()) << "does not come back";
    chevron->setProperty("checked", false);
    EXPECT_FALSE(question->property("checked").toBool()) << "a hidden explanation stays hidden";
}

TEST_F(PartsTest, CollapserSlidesOver600MsAndHidesOnlyAtZero)
{
    VirtualClock clock;
    // The second collapser is opened from the start but has no content, so being open alone must
    // not make it visible.
    scene(kClockKeeper + R"(
        VelAnimatedCollapser { objectName: "collapser"; width: 100; contentHeight: 120 }
        VelAnimatedCollapser { objectName: "empty"; width: 100; contentHeight: 0; opened: true })");
    QQuickItem* collapser = item("collapser");
    EXPECT_FALSE(collapser->isVisible());
    EXPECT_FALSE(item("empty")->isVisible()) << "no content, nothing shown";
    collapser->setProperty("opened", true);
    clock.advanceBy(300);
    // 120 of content over 600 ms gives about 60 after 300 ms; the tolerance of 5 allows for the
    // steps of the clock.
    EXPECT_NEAR(collapser->height(), 60, 5);
    EXPECT_TRUE(collapser->isVisible());
    EXPECT_TRUE(collapser->property("running").toBool());
    collapser->setProperty("opened", false);
    // Closing starts from about 60 and again takes its full 600 ms, so after 300 ms some height is
    // left and the item must still be visible. The 400 ms that follow carry it past the end.
    clock.advanceBy(300);
    EXPECT_GT(collapser->height(), 0) << "slides back from where it was";
    EXPECT_TRUE(collapser->isVisible());
    clock.advanceBy(400);
    EXPECT_EQ(collapser->height(), 0);
    EXPECT_FALSE(collapser->isVisible());
    EXPECT_FALSE(collapser->property("running").toBool());
}

}
} // namespace widgets_test
