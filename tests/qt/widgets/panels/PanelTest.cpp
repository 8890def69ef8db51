// The side panel: its width animation with the content shown to the end,
// the strip's arrow per side, the clicks held back while the opened files
// switch, and the strip's instant help.
#include "PanelsScene.h"

#include <image/FilesNavigator.h>
#include <instantHelp/InstantHelpController.h>

#include <QCoreApplication>
#include <QTest>
#include <QWheelEvent>

namespace widgets_test {
namespace {

using HelpID = ui::instantHelp::InstantHelpController::InstantHelpID;

// The content is 255 wide and the strip adds 15, so the open panel measures 270. Being 1000 high
// in a view of 300, the content can be scrolled by the wheel.
const QByteArray kLeftPanel = kClockKeeper + R"(
    VelPanel {
        objectName: "panel"; height: 300
        Flickable {
            objectName: "content"; width: 255; height: 300; contentHeight: 1000
            Rectangle { width: 255; height: 1000; color: "#333" }
        }
    })";

// Inherits the base's constructors, so that a derived fixture can hand over an application type.
class PanelTest : public PanelsFixture {
protected:
    using PanelsFixture::PanelsFixture;
    // Shows the scene in an active window and returns once the strip has its width of 15. It
    // returns a value, so it can use EXPECT but not ASSERT; a test that cannot go on without the
    // margin has to assert it again.
    QQuickWindow* panel(const QByteArray& body = kLeftPanel)
    {
        QQuickWindow* shown = scene(body, 400, 300);
        EXPECT_TRUE(activate(shown));
        // The strip's icon loads on a thread of its own and sets the strip's
        // width; widths and hover points are known once it has.
        EXPECT_TRUE(QTest::qWaitFor([&] { return item("panel")->property("margin").toReal() == 15.0; }));
        return shown;
    }
    qreal width() { return item("panel")->width(); }
    bool contentShown() { return item("content")->isVisible(); }
};

// Follows one panel through a full collapse, then an expansion turned round half-way, to show that
// the content is hidden at the very end only and that a reversal starts from the current width.
TEST_F(PanelTest, CollapsesOverItsAnimationWithTheContentShownToTheEndAndReverses)
{
    // Made before the panel, so that the panel's animations run on it from the start.
    VirtualClock clock;
    QQuickWindow* shown = panel();
    // The strip's icon loads first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("panel")->property("margin").toReal() == 15.0; }));
    // Lets any widening from the start-up settle, so the collapse begins at the full 270.
    clock.advanceBy(400);
    EXPECT_EQ(width(), 270);
    EXPECT_EQ(item("panel")->property("margin").toReal(), 15);
    click(shown, item("showPanelSwitch"));
    clock.advanceBy(150);
    // The content's 255 shrink and the strip's 15 stay: 270 - 127.5 = 142.5 at half the time, give
    // or take 10.
    EXPECT_NEAR(width(), 270 - 255 * 0.5, 10) << "half-way after half the time";
    EXPECT_TRUE(contentShown());
    EXPECT_TRUE(item("panel")->property("isAnimationRunning").toBool());
    // 350 ms in all, past the end of the collapse, so the strip alone is left.
    clock.advanceBy(200);
    EXPECT_EQ(width(), 15);
    EXPECT_FALSE(contentShown()) << "hidden once collapsed";
    EXPECT_FALSE(item("panel")->property("isAnimationRunning").toBool());

    // Expand, and collapse again half-way: the panel narrows from where it was.
    click(shown, item("showPanelSwitch"));
    EXPECT_TRUE(contentShown()) << "shown before it widens";
    clock.advanceBy(150);
    const qreal midway = width();
    EXPECT_GT(midway, 100);
    click(shown, item("showPanelSwitch"));
    // At 255 per 300 ms, 20 ms take away about 17 on average. A collapse restarted from 270 would
    // be wider than midway, and one that jumped would fall more than 40 below it.
    clock.advanceBy(20);
    EXPECT_LT(width(), midway);
    EXPECT_GT(width(), midway - 40) << "continues from the current width";
    EXPECT_TRUE(contentShown());
    clock.advanceBy(320);
    EXPECT_EQ(width(), 15);
    EXPECT_FALSE(contentShown());
}

TEST_F(PanelTest, WideningContentWidensThePanel)
{
    VirtualClock clock;
    panel();
    // The panel follows its content's width without a click: 300 + 15 = 315.
    item("content")->setWidth(300);
    clock.advanceBy(350);
    EXPECT_EQ(width(), 315);
}

TEST_F(PanelTest, StripArrowAndBorderFollowSideAndState)
{
    struct Case {
        const char* position;
        bool expanded;
        const char* arrow;
    };
    // The arrow points the way the panel's edge will move: an open panel on the left closes to the
    // left, a closed one opens to the right, and the right side mirrors both.
    const Case cases[] = {
        {"Qt.LeftToolBarArea", true, "left"},
        {"Qt.LeftToolBarArea", false, "right"},
        {"Qt.RightToolBarArea", true, "right"},
        {"Qt.RightToolBarArea", false, "left"},
    };
    for (const Case& c : cases) {
        // The position goes in unquoted, so QML evaluates it as the enum value and not as a
        // string.
        panel(QByteArray("VelPanel { objectName: \"panel\"; height: 300; position: ") + c.position +
              "\n Item { objectName: \"content\"; width: 255; height: 10 } }");
        item("panel")->setProperty("panelExpanded", c.expanded);
        const QString source = item("showPanelSwitchIndicator")->property("source").toString();
        EXPECT_TRUE(source.endsWith(QStringLiteral("icon-resize-panel-%1.svg").arg(QLatin1String(c.arrow))))
            << c.position << " " << c.expanded << " " << source.toStdString();
        // Closes this case's scene before the next one builds a panel with the same object name.
        window.reset();
    }
}

TEST_F(PanelTest, ClicksWaitForTheOpenedFilesToSettleButTheWheelDoesNot)
{
    std::vector<QUrl> files;
    // Several files are needed so that there is a next one to step to.
    for (const char* name : {"a", "b", "c"})
        files.push_back(QUrl::fromLocalFile(QString::fromStdString(generatedPhoto(folder / name, "jpeg").string())));
    auto* navigator = qobject_cast<ui::image::FilesNavigator*>(contextObject("FilesNavigator"));
    ASSERT_NE(navigator, nullptr);
    navigator->setFiles(files);
    QObject* progress = contextObject("ProgressBarPopupController");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress->property("visible").toBool(); }, 20000));
    QQuickWindow* shown = panel();
    // The clicks are held back while index and file differ, so the test has to start from the
    // settled state.
    ASSERT_TRUE(navigator->areIndexAndFileSynchronized());

    // The index moves at once and the file follows later. The click and the wheel below must fall
    // into that gap, which is why nothing waits in between.
    navigator->nextFile();
    ASSERT_FALSE(navigator->areIndexAndFileSynchronized());
    click(shown, item("showPanelSwitch"));
    EXPECT_TRUE(item("panel")->property("panelExpanded").toBool()) << "the strip's click is held back";
    const QPoint inside = centreOf(item("content"));
    // An angle of -120 is one wheel notch down. It is sent straight to the window, over the
    // content.
    QWheelEvent wheel(inside, shown->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(shown, &wheel);
    // Waited for rather than read at once, since the content may take some frames to move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("content")->property("contentY").toReal() > 0; }, 5000));

    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->areIndexAndFileSynchronized(); }, 10000));
    // The announced file loads behind a modal progress window; once it is
    // gone the scene takes input again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress->property("visible").toBool(); }, 20000));
    ASSERT_TRUE(activate(shown));
    click(shown, item("showPanelSwitch"));
    EXPECT_FALSE(item("panel")->property("panelExpanded").toBool()) << "clicks work again";
}

class PanelHelpTest : public PanelTest {
protected:
    // Picks the application type for the fixture; the test asserts first that help is available
    // under it.
    PanelHelpTest() : PanelTest(ui::common::ApplicationConfiguration::ZozuraLumo) {}
};

TEST_F(PanelHelpTest, StripShowsItsHelpOnlyWhereHelpIsShown)
{
    QObject* help = contextObject("InstantHelpController");
    ASSERT_TRUE(help->property("available").toBool());
    for (const bool show : {false, true}) {
        help->setProperty("show", show);
        // Starts from an ID that the strip never sets, so an untouched value can be told from a
        // changed one.
        help->setProperty("currentID", int(HelpID::History));
        QQuickWindow* shown = panel();
        hover(shown, centreOf(item("showPanelSwitch")));
        EXPECT_EQ(help->property("currentID").toInt(), show ? int(HelpID::ExpandCollapse) : int(HelpID::History))
            << show;
        // The open panel ends at x 270, so this point lies outside it and the pointer leaves the
        // strip.
        hover(shown, QPoint(390, 290));
        EXPECT_EQ(help->property("currentID").toInt(), show ? int(HelpID::Invalid) : int(HelpID::History)) << show;
        window.reset();
    }
}

}
} // namespace widgets_test
