// The levels-and-curves editor over the general application's window-wide
// curve controller, model and history: points, the three sliders by mouse
// and keys, the channel buttons, and what the curve does to the photograph.
#include "ToneFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QTest>
#include <functional>
#include <vector>

namespace fixededitors_test {
namespace {

// Channel numbers as the controller's getters take them; they also equal the editor's
// activeChannel and the digit at the end of the colorModeButton names.
constexpr int kR = 0;
constexpr int kRGB = 3;

class LevelsCurvesTest : public ToneFixture {
protected:
    // The photograph is opened before the scene is built, so that original holds its unedited
    // frame for later comparison. The scene must be active before a test sends it mouse or key
    // events.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openPhotograph());
        original = frame;
        shown = scene(curveEditorScene(true), 320, 420);
        ASSERT_TRUE(widgets_test::activate(shown));
        curve = item(QStringLiteral("curveWidget"));
        ASSERT_NE(curve, nullptr);
    }
    // The point in the window at a normalised curve position.
    QPoint at(double x, double y) const
    {
        // The curve is inset by half a handle on each side, so positions 0 and 1 lie at handle
        // centres and not on the item's edges. y is flipped because the scene counts downwards:
        // with a 10-pixel handle on a 210-pixel-high item, y = 1 maps to 5 and y = 0 to 205.
        const double handle = curve->property("handleSize").toDouble();
        return curve
            ->mapToScene({x * (curve->width() - handle) + handle / 2, (1 - y) * (curve->height() - handle) + handle / 2})
            .toPoint();
    }
    QPoint handleCentre(const char* name) const { return centreOf(item(QString::fromLatin1(name))); }
    double gamma() const { return curveValue("getGamma", kRGB); }
    // The middle of the photograph's neutral ramp, as grey.
    static int rampMiddle(const QImage& picture)
    {
        // Only the middle fifth of the ramp is measured: a ramp 100 pixels wide that starts at 0
        // is cut to 40 up to 60, which keeps its dark and bright ends out of the mean.
        samplegen::Rect ramp = layoutOf(picture).ramp;
        ramp = {ramp.x + ramp.width * 2 / 5, ramp.y, ramp.width / 5, ramp.height};
        return qGray(meanOf(picture, ramp).rgb());
    }

    QQuickItem* curve = nullptr;
    QImage original;
};

TEST_F(LevelsCurvesTest, PointsAreAddedDraggedAndRemovedWithinTheControllersLimits)
{
    ASSERT_EQ(handleCount(), 2);
    // A press on the curve adds a point, and the same press drags it on: one step each.
    drag(at(0.5, 0.5), at(0.5, 0.7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handleCount() == 3; }));
    EXPECT_EQ(steps().size(), 2);
    const QPointF placed = item(QStringLiteral("cpHandle1"))->position();
    // A smaller y is higher on the curve. The bound is 0.4 * 217 = 86.8 pixels, so the drag from
    // 0.5 to 0.7 must have carried the point above 0.6, not merely added it.
    EXPECT_LT(placed.y(), (1 - 0.6) * 217);

    // Too close in x to the point there: nothing is added.
    QTest::mouseClick(shown, Qt::LeftButton, {}, at(0.51, 0.2));
    // The click at 0.51 is just 0.01 away in x from the point at 0.5; its quite different height
    // of 0.2 does not help it.
    EXPECT_EQ(handleCount(), 3);
    EXPECT_EQ(steps().size(), 2);

    // The point's own handle drags it; a drag is one step.
    drag(handleCentre("cpHandle1"), handleCentre("cpHandle1") + QPoint(0, 30));
    EXPECT_GT(item(QStringLiteral("cpHandle1"))->y(), placed.y() + 20);
    EXPECT_EQ(steps().size(), 3);

    // A double-click removes an inner point at once.
    QTest::mouseDClick(shown, Qt::LeftButton, {}, handleCentre("cpHandle1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handleCount() == 2; }));
    EXPECT_EQ(steps().size(), 4);
    history().undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return handleCount() == 3; }));
}

// One gesture and its expected result: act performs it, value judges what the getter returns for
// the all-channels curve, and steps is both the number of history entries it must add and the
// number of undos that take it back.
struct SliderCase {
    const char* what;
    std::function<void()> act;
    const char* getter;
    std::function<bool(double)> value;
    int steps;
};

TEST_F(LevelsCurvesTest, SlidersByMouseAndKeysAreOneStepEach)
{
    // The gestures are lambdas so that handle positions are looked up when a case runs, after the
    // undo of the case before it, and not while the table is built.
    const std::vector<SliderCase> cases = {
        {"the black point dragged towards the white one stops 0.2 before it",
         [&] { drag(handleCentre("ShadowsSlider"), handleCentre("HighlightsSlider")); },
         "getXLowPoint", [](double v) { return std::abs(v - 0.8) < 0.01; }, 1},
        {"the white point dragged left",
         [&] {
             drag(handleCentre("HighlightsSlider"), handleCentre("HighlightsSlider") - QPoint(40, 0));
         },
         "getXHighPoint", [](double v) { return v < 0.9 && v > 0.7; }, 1},
        {"the mid-tone dragged right",
         [&] {
             drag(handleCentre("MidtonesSlider"), handleCentre("MidtonesSlider") + QPoint(30, 0));
         },
         "getGamma", [](double v) { return v > 0.2; }, 1},
        {"Right held on the mid-tone: repeats, one release",
         [&] {
             QTest::mouseClick(shown, Qt::LeftButton, {}, handleCentre("MidtonesSlider"));
             // One press and four repeats move the value five times, 0.05 in all, so 0.01 for
             // each. The single release is what makes them one step.
             key(QEvent::KeyPress, Qt::Key_Right);
             for (int i = 0; i < 4; ++i)
                 key(QEvent::KeyPress, Qt::Key_Right, true);
             key(QEvent::KeyRelease, Qt::Key_Right);
         },
         "getGamma", [](double v) { return std::abs(v - 0.05) < 1e-4; }, 1},
        {"Shift+Left, then Shift alone",
         [&] {
             // The click puts the keyboard on the slider. It adds no step by itself, so the
             // expected count covers the keys alone.
             QTest::mouseClick(shown, Qt::LeftButton, {}, handleCentre("MidtonesSlider"));
             tap(Qt::Key_Left, Qt::ShiftModifier);
             // Shift pressed and released alone moves nothing and must not store a second step
             // after the one of Shift+Left.
             tap(Qt::Key_Shift, Qt::ShiftModifier);
         },
         "getGamma", [](double v) { return std::abs(v + 0.1) < 1e-4; }, 1},
        {"Page Up twice",
         [&] {
             QTest::mouseClick(shown, Qt::LeftButton, {}, handleCentre("MidtonesSlider"));
             // Each tap has its own release, so the two moves of 0.2 are two steps and need two
             // undos.
             tap(Qt::Key_PageUp);
             tap(Qt::Key_PageUp);
         },
         "getGamma", [](double v) { return std::abs(v - 0.4) < 1e-4; }, 2},
        {"End, and Right at the end",
         [&] {
             QTest::mouseClick(shown, Qt::LeftButton, {}, handleCentre("MidtonesSlider"));
             tap(Qt::Key_End);
             // The value is already 1 here, so this tap has nothing to change and the count stays
             // at one step.
             tap(Qt::Key_Right);
         },
         "getGamma", [](double v) { return v == 1; }, 1},
        {"a click on the black handle without a move",
         [&] { QTest::mouseClick(shown, Qt::LeftButton, {}, handleCentre("ShadowsSlider")); },
         "getXLowPoint", [](double v) { return v == 0; }, 0},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew for each case, so the check is on what this gesture adds and does not
        // depend on the cases before it.
        const int before = static_cast<int>(steps().size());
        c.act();
        const double value = curveValue(c.getter, kRGB);
        EXPECT_TRUE(c.value(value)) << value;
        EXPECT_EQ(steps().size(), before + c.steps);
        // Undo gives the channel back, and the sliders follow it.
        for (int step = 0; step < c.steps; ++step)
            history().undo();
        // Compared exactly: the next case starts from this state, and its expected values, such as
        // 0.05 or -0.1, hold only if the curve is back at neutral.
        EXPECT_EQ(curveValue("getXLowPoint", kRGB), 0);
        EXPECT_EQ(curveValue("getXHighPoint", kRGB), 1);
        EXPECT_EQ(gamma(), 0);
        EXPECT_EQ(item(QStringLiteral("ctrlMidle"))->property("value").toDouble(), 0);
    }
}

struct ResetCase {
    const char* handle;
    QPoint moveBy;
    const char* getter;
    double reset;
};

// Runs the same double-click on each of the three handles, after a drag has moved its value away
// from the reset value.
class SliderResetTest : public LevelsCurvesTest, public testing::WithParamInterface<ResetCase> {};

// A double-click reset is its own step at once, not merged into the next gesture.
TEST_P(SliderResetTest, ADoubleClickResetIsStoredAtOnce)
{
    const ResetCase& c = GetParam();
    drag(handleCentre(c.handle), handleCentre(c.handle) + c.moveBy);
    // Without a real move first, the reset checks below would pass even if the double-click did
    // nothing.
    ASSERT_NE(curveValue(c.getter, kRGB), c.reset);
    ASSERT_EQ(steps().size(), 1);
    // The double-click's second press held: the reset is stored before the
    // button comes up, and its release adds nothing.
    const QPoint at = handleCentre(c.handle);
    // The events are sent one by one because QTest::mouseDClick would also send the final release,
    // and the state before that release is what is being checked.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                    QEvent::MouseButtonDblClick}) {
        const bool down = type != QEvent::MouseButtonRelease;
        // The buttons argument is the state after the event, so it is empty for the release
        // although the left button caused it.
        QMouseEvent event(type, at, shown->mapToGlobal(at), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(shown, &event);
    }
    EXPECT_EQ(curveValue(c.getter, kRGB), c.reset);
    EXPECT_EQ(steps().size(), 2) << "the reset waits for the release";
    QTest::mouseRelease(shown, Qt::LeftButton, {}, at);
    EXPECT_EQ(curveValue(c.getter, kRGB), c.reset);
    EXPECT_EQ(steps().size(), 2);
    // Takes back the reset alone; the dragged value returns because the drag is a separate,
    // earlier step.
    history().undo();
    EXPECT_NE(curveValue(c.getter, kRGB), c.reset);
}

// Shadows and mid-tones reset to 0, highlights to 1. The highlights handle starts at the upper end
// of its range, so it is dragged to the left.
INSTANTIATE_TEST_SUITE_P(Handles, SliderResetTest,
                         testing::Values(ResetCase{"ShadowsSlider", {40, 0}, "getXLowPoint", 0.0},
                                         ResetCase{"MidtonesSlider", {30, 0}, "getGamma", 0.0},
                                         ResetCase{"HighlightsSlider", {-40, 0}, "getXHighPoint", 1.0}));

TEST_F(LevelsCurvesTest, ChannelButtonsSwitchTheCurveAndTheSlidersAndAnImageLoadReturnsToAll)
{
    QQuickItem* editor = item(QStringLiteral("editor"));
    ASSERT_NE(item(QStringLiteral("colorModeButton4")), nullptr) << "the luminance button";
    drag(handleCentre("ShadowsSlider"), handleCentre("ShadowsSlider") + QPoint(40, 0));
    // Kept to compare with the slider's position once the all-channels curve is shown again.
    const double rgbLow = curveValue("getXLowPoint", kRGB);

    widgets_test::click(shown, item(QStringLiteral("colorModeButton0")));
    EXPECT_EQ(editor->property("activeChannel").toInt(), kR);
    EXPECT_EQ(curve->property("curveColor").value<QColor>(), QColor(QStringLiteral("#66ff0000")));
    EXPECT_EQ(item(QStringLiteral("colorModeButton0"))->property("checked").toBool(), true);
    EXPECT_EQ(item(QStringLiteral("colorModeButton3"))->property("checked").toBool(), false);
    // The red channel's own black point, untouched.
    auto* range = item(QStringLiteral("ShadowsSlider"))->parentItem();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(curveValue("getXLowPoint", kR), 0);
    // 2 is the handle's x for a black point of 0, so the slider has left the all-channels position
    // and shows red's own value.
    EXPECT_EQ(item(QStringLiteral("ShadowsSlider"))->x(), 2);

    // Clicking the checked button again keeps it checked.
    widgets_test::click(shown, item(QStringLiteral("colorModeButton0")));
    EXPECT_EQ(item(QStringLiteral("colorModeButton0"))->property("checked").toBool(), true);

    // Indexed by channel number. Channels 3 and 4 share the same grey, so the colour alone does
    // not tell them apart.
    const QColor expected[] = {QColor("#66ff0000"), QColor("#6600ff00"), QColor("#66417ffe"), QColor("#979797"),
                               QColor("#979797")};
    // Channel 3 comes last so that the slider check after the loop sees the all-channels black
    // point again.
    for (int channel : {1, 2, 4, 3}) {
        widgets_test::click(shown, item(QStringLiteral("colorModeButton%1").arg(channel)));
        EXPECT_EQ(curve->property("curveColor").value<QColor>(), expected[channel]) << channel;
    }
    // A loose lower bound, half the expected travel: with a black point of 0.2 and a curve 200
    // pixels wide, x must exceed 2 + 20 = 22.
    EXPECT_GT(item(QStringLiteral("ShadowsSlider"))->x(), 2 + 0.5 * rgbLow * curve->width());

    // Leaves the all-channels curve first, so that the return to it can only come from the image
    // load.
    widgets_test::click(shown, item(QStringLiteral("colorModeButton1")));
    ASSERT_NO_FATAL_FAILURE(openPhotograph("360x240"));
    EXPECT_EQ(editor->property("activeChannel").toInt(), kRGB);
    EXPECT_EQ(item(QStringLiteral("colorModeButton3"))->property("checked").toBool(), true);
    EXPECT_EQ(curve->property("curveColor").value<QColor>(), QColor(QStringLiteral("#979797")));
}

TEST_F(LevelsCurvesTest, AMidtoneDragBrightensTheRampsMiddleAndUndoGivesThePixelsBack)
{
    const int before = rampMiddle(original);
    drag(handleCentre("MidtonesSlider"), handleCentre("MidtonesSlider") + QPoint(40, 0));
    // Makes sure the drag itself took effect before waiting for a render that depends on it.
    ASSERT_GT(gamma(), 0.2);
    ASSERT_TRUE(frameLeaves(original));
    ASSERT_TRUE(nextFrame([&](const QImage& image) { return rampMiddle(image) > before + 10; }))
        << rampMiddle(frame) << " against " << before;
    history().undo();
    // The whole frame is compared with the one from before the edit, not just the ramp.
    EXPECT_TRUE(frameBecomes(original));
}

} // namespace
} // namespace fixededitors_test
