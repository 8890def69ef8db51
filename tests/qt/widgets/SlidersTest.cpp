// The value slider and the step slider in a real scene: scale marks,
// highlight and handle by tables of cases, the wheel left to the panel
// beneath, circles and handle of the step slider at several step counts and
// widths, snapping while dragged, and the empty ranges.
#include "WidgetsFixture.h"

#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <optional>
#include <vector>

namespace widgets_test {
namespace {

// These tests compare items that have different parents, so the helpers map positions to scene
// coordinates first. The slider's inner parts are reached by child position: the background's
// child 0 is the row of marks, its child 1 the groove, and the groove's first child the highlight.
// Reordering those children in the QML breaks the helpers.
class SlidersTest : public WidgetsFixture {
protected:
    // x is in the item's own coordinates: 0 gives the left edge, the item's width gives the right
    // one.
    static double sceneX(const QQuickItem* item, double x = 0) { return item->mapToScene({x, 0}).x(); }
    static QPointF centreInScene(const QQuickItem* item)
    {
        return item->mapToScene({item->width() / 2, item->height() / 2});
    }
    // The highlight inside the slider's groove.
    QQuickItem* highlight(QQuickItem* slider) const
    {
        auto* column = slider->property("background").value<QQuickItem*>();
        const auto grooves = column->childItems();
        return grooves.at(1)->childItems().at(0);
    }
    // Takes the second child of the background by index, so the background must already hold the
    // marks' row and the groove.
    QQuickItem* groove(QQuickItem* slider) const
    {
        return slider->property("background").value<QQuickItem*>()->childItems().at(1);
    }
};

TEST_F(SlidersTest, ScaleMarksAreFlushWithTheGrooveAndThreeAreTall)
{
    scene("VelSlider { objectName: \"slider\"; x: 20; y: 20; width: 122 }");
    QQuickItem* slider = item(QStringLiteral("slider"));
    ASSERT_NE(slider, nullptr);
    auto* column = slider->property("background").value<QQuickItem*>();
    QQuickItem* row = column->childItems().at(0);
    QList<QQuickItem*> marks;
    // Children of zero width are passed over, so the count below covers only marks that take up
    // room in the row.
    for (QQuickItem* child : row->childItems())
        if (child->width() > 0)
            marks.append(child);
    ASSERT_EQ(marks.size(), 11);
    QQuickItem* bar = groove(slider);
    // Status 1 is Image.Ready. The wait keeps the event loop running, so a picture still loading
    // can arrive before the groove is measured.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->property("status").toInt() == 1; }));
    for (int i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(marks[i]->width(), 1);
        // Marks 0, 5 and 10 are the tall ones, which puts one at either end and one in the middle.
        EXPECT_EQ(marks[i]->height(), i % 5 == 0 ? 8 : 3);
        // Half a pixel is allowed for whole-pixel placing: in a row 8 high, a mark 3 high starting
        // at 2 has its centre at 3.5, not 4.
        EXPECT_NEAR(marks[i]->y() + marks[i]->height() / 2, row->height() / 2, 0.5);
    }
    EXPECT_DOUBLE_EQ(sceneX(marks.front()), sceneX(bar));
    // The last mark is 1 wide, so its right edge, not its left, must meet the groove's right edge.
    EXPECT_DOUBLE_EQ(sceneX(marks.back(), 1), sceneX(bar, bar->width()));
    EXPECT_EQ(bar->height(), 7);
}

// The marks and the groove lie on the handle's line in every row, whatever
// the slider learns first: its height, the groove's picture or the handle's.
// A slider is given the heights one after another, as a row's layout and
// the pictures arriving give them to it.
TEST_F(SlidersTest, MarksAndGrooveSitOnTheHandlesLineWhateverArrivesFirst)
{
    struct Case {
        const char* what;
        bool grooveFirst;            // its picture is there before the first height
        std::vector<double> heights; // empty: the slider's own
    };
    const std::vector<Case> cases = {
        {"its own height", true, {}},
        {"its own height, nothing loaded yet", false, {}},
        {"the whole height from the start", true, {23}},
        {"the column's height, then the handle's room", true, {15, 23}},
        {"no height, the column's, then the handle's room", true, {0, 15, 23}},
        {"the heights given before the groove is there", false, {0, 15, 23}},
        {"shrunk to the column and grown again", true, {23, 15, 23}},
    };
    // The Loader starts inactive so that each case can build a slider of its own, with no height
    // or layout left from the case before.
    scene("Loader { objectName: \"holder\"; x: 20; y: 20; active: false\n"
          "         sourceComponent: VelSlider { width: 122 } }");
    QQuickItem* holder = item(QStringLiteral("holder"));
    ASSERT_NE(holder, nullptr);
    const auto ready = [](const QQuickItem* image) { return image->property("status").toInt() == 1; };
    std::optional<double> firstGrooveTop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switching the Loader off and on replaces the slider. Pointers taken in the previous
        // round are then stale, which is why the parts are looked up again inside the loop.
        holder->setProperty("active", false);
        holder->setProperty("active", true);
        auto* slider = holder->property("item").value<QQuickItem*>();
        ASSERT_NE(slider, nullptr);
        auto* column = slider->property("background").value<QQuickItem*>();
        QQuickItem* marks = column->childItems().at(0);
        QQuickItem* bar = groove(slider);
        auto* handle = slider->property("handle").value<QQuickItem*>();
        // With grooveFirst the picture and the column's 15 pixels are in place before a height is
        // set. Without it the heights go in at once, whatever has loaded by then.
        if (c.grooveFirst)
            ASSERT_TRUE(QTest::qWaitFor([&] { return ready(bar) && column->implicitHeight() == 15; }));
        // The heights follow one another with no event processing between them. An empty list sets
        // none, so the 23 waited for below must then come from the slider itself.
        for (double height : c.heights)
            slider->setHeight(height);
        // Both pictures in and the column laid out.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return ready(bar) && ready(handle) && slider->height() == 23 && bar->y() == 8;
        })) << slider->height() << " " << bar->y();
        const double top = marks->mapToItem(slider, {0, 0}).y();
        const double bottom = bar->mapToItem(slider, {0, bar->height()}).y();
        const double handleLine = handle->mapToItem(slider, {0, handle->height() / 2}).y();
        // Marks of 8 above a groove of 7 make 15. If that block starts at 4 in a slider 23 high,
        // it ends at 19 and its middle is 11.5, where the handle's middle must be.
        EXPECT_EQ(bottom - top, 15);
        EXPECT_DOUBLE_EQ((top + bottom) / 2, handleLine);
        const double grooveTop = bar->mapToItem(slider, {0, 0}).y();
        // The first case sets the reference and the later ones must match it exactly, so the order
        // in which things arrive can't shift the groove by even a fraction of a pixel.
        if (!firstGrooveTop)
            firstGrooveTop = grooveTop;
        EXPECT_EQ(grooveTop, *firstGrooveTop);
    }
}

struct HighlightCase {
    const char* what;
    double from, to, value, startValue;
    double left, right; // fractions of the groove
};

TEST_F(SlidersTest, HighlightRunsFromTheAnchorToTheValue)
{
    const std::vector<HighlightCase> cases = {
        {"value above the anchor", 0, 100, 70, 0, 0.0, 0.7},
        {"value below a centred anchor", -100, 100, -50, 0, 0.25, 0.5},
        {"value at the anchor: nothing yellow", 0, 100, 40, 40, 0.4, 0.4},
        {"anchor beyond the range is not clamped", 0, 100, 50, 150, 0.5, 1.5},
        {"empty range: no width, no NaN", 5, 5, 5, 0, 0.0, 0.0},
    };
    scene("VelSlider { objectName: \"slider\"; x: 20; y: 20; width: 122 }");
    QQuickItem* slider = item(QStringLiteral("slider"));
    ASSERT_NE(slider, nullptr);
    QQuickItem* selection = highlight(slider);
    // Read once before the loop, because the groove's width must not depend on the range or the
    // value.
    const double grooveWidth = groove(slider)->width();
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The range goes in before the value, since a Qt Quick slider bounds its value to the
        // range it has at that moment. Set first, -50 would be cut to 0 while the range was still
        // 0 to 100.
        slider->setProperty("from", c.from);
        slider->setProperty("to", c.to);
        slider->setProperty("startValue", c.startValue);
        slider->setProperty("value", c.value);
        // In the empty range a plain (value - from) / (to - from) is 0 / 0, which is NaN. The test
        // stops here rather than compare such numbers.
        ASSERT_TRUE(std::isfinite(selection->x()) && std::isfinite(selection->width()));
        EXPECT_NEAR(selection->x(), c.left * grooveWidth, 1e-6);
        EXPECT_NEAR(selection->width(), (c.right - c.left) * grooveWidth, 1e-6);
        EXPECT_EQ(selection->property("source").toUrl().toString(),
                  QStringLiteral("qrc:/app/res/images/slider-selection.svg"));
        // The handle's centre stands over the highlight's edge at the value.
        if (c.to != c.from) {
            QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
            // The value is the highlight's right edge when it is at or above the anchor, and the
            // left edge when below. For -50 with anchor 0 the handle stands at 0.25 of the groove,
            // not at 0.5.
            const double valueEdge = c.value >= c.startValue ? selection->width() + selection->x() : selection->x();
            EXPECT_NEAR(centreInScene(handle).x(), sceneX(selection->parentItem(), valueEdge), 1e-6);
        }
    }
    // A scale picture fills the groove whatever the value; emptied, the highlight is back.
    slider->setProperty("from", 0);
    slider->setProperty("to", 100);
    slider->setProperty("value", 30);
    slider->setProperty("backgroundImage", QStringLiteral("qrc:/app/res/images/slider-bar-slider-hsl-hue-base.svg"));
    EXPECT_EQ(selection->x(), 0);
    EXPECT_EQ(selection->width(), grooveWidth);
    EXPECT_EQ(selection->property("source").toUrl().toString(),
              QStringLiteral("qrc:/app/res/images/slider-bar-slider-hsl-hue-base.svg"));
    slider->setProperty("backgroundImage", QString());
    // The anchor is still 0 from the last case, so a value of 30 in 0 to 100 gives 0.3 of the
    // groove.
    EXPECT_NEAR(selection->width(), 0.3 * grooveWidth, 1e-6);
}

TEST_F(SlidersTest, HandlePictureByDivergenceAndFocus)
{
    struct Case {
        // Divergence wins over inFocus: with both set the dark handle shows. ownFocus is the
        // slider's real keyboard focus, which must not change the picture; the focus look comes
        // from inFocus alone.
        bool diverges, inFocus, ownFocus;
        const char* picture;
    };
    const std::vector<Case> cases = {
        {false, false, false, "slider-handle.svg"},
        {false, false, true, "slider-handle.svg"},
        {false, true, false, "slider-handle-focus.svg"},
        {true, false, false, "slider-handle-dark.svg"},
        {true, true, false, "slider-handle-dark.svg"},
    };
    scene("VelSlider { objectName: \"slider\"; x: 20; y: 20 }\nButton { objectName: \"other\"; y: 100 }");
    QQuickItem* slider = item(QStringLiteral("slider"));
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    EXPECT_EQ(handle->objectName(), QStringLiteral("SliderHandle"));
    EXPECT_EQ(handle->width(), 9);
    EXPECT_EQ(handle->height(), 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        slider->setProperty("valuesDiverges", c.diverges);
        slider->setProperty("inFocus", c.inFocus);
        // Focus is placed anew in each row. Without the other button to take it, the slider would
        // keep the focus from the second case through the rest.
        if (c.ownFocus)
            slider->forceActiveFocus();
        else
            item(QStringLiteral("other"))->forceActiveFocus();
        EXPECT_EQ(handle->property("source").toUrl().toString(),
                  QStringLiteral("qrc:/app/res/images/") + QLatin1String(c.picture));
        // The comparison above checks only the address; reaching Ready shows that the picture
        // exists and can be loaded.
        EXPECT_TRUE(QTest::qWaitFor([&] { return handle->property("status").toInt() == 1; })); // Image.Ready
    }
}

// A wheel turn over a slider leaves its value and scrolls the panel beneath.
TEST_F(SlidersTest, AWheelTurnScrollsThePanelBeneath)
{
    // The content is 2000 high, far more than the panel shows, so there is room to scroll. The
    // slider lies inside the panel, which gets the wheel only if the slider lets it pass.
    scene(R"(
        Flickable {
            objectName: "panel"
            anchors.fill: parent
            contentHeight: 2000
            VelSlider { objectName: "slider"; x: 20; y: 40; value: 50 }
        })");
    QQuickItem* panel = item(QStringLiteral("panel"));
    QQuickItem* slider = item(QStringLiteral("slider"));
    ASSERT_NE(slider, nullptr);
    auto* shown = qobject_cast<QQuickWindow*>(window.get());
    const QPointF at = centreInScene(slider);
    // An angle of -120 is one notch of an ordinary mouse wheel turned towards the user, which
    // scrolls down and so raises contentY.
    QWheelEvent wheel(at, shown->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(shown, &wheel);
    // The panel may move over several frames, so the test waits for contentY. The slider's value
    // is read after that, when the wheel has surely been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->property("contentY").toDouble() > 0; }));
    EXPECT_EQ(slider->property("value").toDouble(), 50);
}

TEST_F(SlidersTest, SidesLabeledSliderReportsOnlyTheUsersChanges)
{
    scene(R"(
        VelSidesLabeledSlider {
            objectName: "labeled"
            property int moves: 0
            y: 20
            leftLabelText: "Dark"; rightLabelText: "Light"
            leftLabelWidth: 40; sliderWidth: 122; rightLabelWidth: 0
            onSliderMoved: moves++
        })");
    QQuickItem* labeled = item(QStringLiteral("labeled"));
    ASSERT_NE(labeled, nullptr);
    // Three spacings (5 each) and the widths, the right label laid out 0 wide.
    EXPECT_EQ(labeled->property("contentWidth").toInt(), 15 + 40 + 122 + 0);
    // Setting the value from outside must not count as a move, or a binding that writes the value
    // back would look like the user's doing.
    labeled->setProperty("sliderValue", 30);
    EXPECT_EQ(labeled->property("moves").toInt(), 0);
    QQuickItem* inner = nullptr;
    // The inner slider is recognised by its startValue property; for an item without one,
    // property() returns an invalid QVariant.
    for (QQuickItem* child : labeled->findChildren<QQuickItem*>())
        if (child->property("startValue").isValid())
            inner = child;
    ASSERT_NE(inner, nullptr);
    auto* shown = qobject_cast<QQuickWindow*>(window.get());
    // A press at 0.8 of the width must carry the value well past the 30 set above. The bound of 60
    // leaves room for the handle's width and for rounding to whole pixels.
    const QPointF press = inner->mapToScene({inner->width() * 0.8, inner->height() / 2});
    QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, press.toPoint());
    EXPECT_EQ(labeled->property("moves").toInt(), 1);
    EXPECT_GT(labeled->property("sliderValue").toDouble(), 60);
}

// steps counts the circles, both ends included, so there are steps - 1 gaps between them.
struct StepCase {
    int steps;
    double width;
};

TEST_F(SlidersTest, StepCirclesAndHandleCentreAtEveryStep)
{
    // Two steps leave no inner circle. Widths such as 173 give gaps that aren't whole pixels: (173
    // - 10) / 3 is 54.33, so rounding a position would show.
    const std::vector<StepCase> cases = {{2, 100}, {4, 122}, {4, 173}, {7, 122}, {7, 301}};
    scene("VelStepSlider { objectName: \"steps\"; x: 10; y: 20; height: 20 }", 400, 100);
    QQuickItem* slider = item(QStringLiteral("steps"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->property("steps").toInt(), 4);
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    EXPECT_EQ(handle->objectName(), QStringLiteral("SliderHandle"));
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps, " + std::to_string(c.width) + " wide");
        slider->setWidth(c.width);
        slider->setProperty("steps", c.steps);
        QCoreApplication::processEvents();
        std::vector<QQuickItem*> circles;
        circles.push_back(item(QStringLiteral("circle_left")));
        // Inner circles are numbered from 0 between the two named ends: four steps give
        // circle_left, circle_0, circle_1 and circle_right.
        for (int i = 0; i < c.steps - 2; ++i)
            circles.push_back(item(QStringLiteral("circle_%1").arg(i)));
        circles.push_back(item(QStringLiteral("circle_right")));
        // One number past the last inner circle must find nothing, so no surplus circle remains
        // when the count changes.
        EXPECT_EQ(item(QStringLiteral("circle_%1").arg(c.steps - 2)), nullptr);
        // Left edges run from 0 to width - 10. At 122 wide with four steps the gap is 37.33, and
        // the edges are 0, 37.33, 74.67 and 112.
        const double distance = (c.width - 10) / (c.steps - 1);
        for (int k = 0; k < c.steps; ++k) {
            SCOPED_TRACE(k);
            ASSERT_NE(circles[static_cast<std::size_t>(k)], nullptr);
            QQuickItem* circle = circles[static_cast<std::size_t>(k)];
            // The row of inner circles is laid out when the scene is next polished.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return std::abs(circle->mapToItem(slider, {0, 0}).x() - k * distance) < 1e-6; }))
                << circle->mapToItem(slider, {0, 0}).x();
            // Values run from 0 to 1 whatever the step count; circle 1 of four stands for 1/3.
            slider->setProperty("value", static_cast<double>(k) / (c.steps - 1));
            EXPECT_NEAR(centreInScene(handle).x(), centreInScene(circle).x(), 1e-6);
            EXPECT_NEAR(centreInScene(handle).y(), centreInScene(circle).y(), 1e-6);
        }
    }
}

TEST_F(SlidersTest, StepHandleSnapsWhileDraggedAndArrowsMoveOneStep)
{
    scene("VelStepSlider { objectName: \"steps\"; x: 10; y: 20; width: 310; height: 20 }", 400, 100);
    QQuickItem* slider = item(QStringLiteral("steps"));
    auto* shown = qobject_cast<QQuickWindow*>(window.get());
    const double y = slider->mapToScene({0, 10}).y();
    // Turns a fraction of the travel into a window point. Of the 310 pixels, 5 are left at each
    // end, so the four circles' centres are at 5, 105, 205 and 305.
    const auto at = [&](double fraction) { return QPoint(qRound(sceneX(slider, 5 + fraction * 300)), qRound(y)); };
    QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, at(0));
    // Between circles 1 (1/3) and 2 (2/3), nearer the second: it sits on the second while held.
    for (double f : {0.1, 0.3, 0.45, 0.6})
        QTest::mouseMove(shown, at(f));
    // The button is still down here, so the value checked next comes from snapping during the
    // drag, not on release. 0.6 of three gaps is 1.8, nearest to 2, hence 2/3.
    EXPECT_TRUE(slider->property("pressed").toBool());
    EXPECT_NEAR(slider->property("value").toDouble(), 2.0 / 3.0, 1e-9);
    // Dragging back to 0.4 gives 1.2 gaps, nearest to circle 1. The release at the same point must
    // leave that value alone.
    QTest::mouseMove(shown, at(0.4));
    EXPECT_NEAR(slider->property("value").toDouble(), 1.0 / 3.0, 1e-9);
    QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, at(0.4));
    EXPECT_NEAR(slider->property("value").toDouble(), 1.0 / 3.0, 1e-9);

    slider->forceActiveFocus();
    QTest::keyClick(shown, Qt::Key_Right);
    EXPECT_NEAR(slider->property("value").toDouble(), 2.0 / 3.0, 1e-9);
    // The first of these two presses reaches 1 from 2/3; the second must not go beyond it.
    QTest::keyClick(shown, Qt::Key_Right);
    QTest::keyClick(shown, Qt::Key_Right);
    EXPECT_NEAR(slider->property("value").toDouble(), 1.0, 1e-9);
}

// A parameter whose least and greatest values are one gives a single step.
TEST_F(SlidersTest, FewerThanTwoStepsShowOneCircleWithTheHandleOnIt)
{
    scene("VelStepSlider { objectName: \"steps\"; x: 10; y: 20; width: 122; height: 20; steps: 1 }", 400, 100);
    QQuickItem* slider = item(QStringLiteral("steps"));
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    QQuickItem* left = item(QStringLiteral("circle_left"));
    // With one step there are no gaps, so dividing by steps - 1 would divide by zero; with none
    // the divisor would be -1.
    for (int steps : {1, 0}) {
        SCOPED_TRACE(steps);
        slider->setProperty("steps", steps);
        // Either end of the value's range must leave the handle on the left circle, as there is
        // nowhere else for it to go.
        for (double value : {0.0, 1.0}) {
            slider->setProperty("value", value);
            ASSERT_TRUE(std::isfinite(handle->x()) && std::isfinite(handle->y()));
            EXPECT_NEAR(centreInScene(handle).x(), centreInScene(left).x(), 1e-6);
        }
        // The right circle still exists and is merely hidden, whereas inner circles aren't
        // created.
        EXPECT_FALSE(item(QStringLiteral("circle_right"))->isVisible());
        EXPECT_EQ(item(QStringLiteral("circle_0")), nullptr);
        // At one step, 1 / (steps - 1) would be infinite.
        EXPECT_TRUE(std::isfinite(slider->property("stepSize").toDouble()));
    }
}

} // namespace
} // namespace widgets_test
