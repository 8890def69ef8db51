// The ellipse of the bokeh filter's elliptical mode: radii from the
// parameters, the inner outline resized with its aspect kept and clamped,
// the transition between its limits, the handles, the tooltips, the values
// of the undo rows and the resets.
#include "DecorationFixture.h"

#include "decoration/BokehDecorationController.h"

#include <cmath>

namespace decorations_test {
namespace {

using ui::filter::decoration::BokehDecorationController;
using ui::filter::decoration::LineType;

// Calls the controller directly, without a scene, and reads the outcome from the sliders, the
// tooltip and the undo steps. Radii and the pointer given to moveEllipse are in half diagonals of
// the image; moveHandler takes pixels and the half diagonal beside them. A drag is recorded by
// opening a command, moving, then storing it.
class EllipseController : public Decoration<BokehDecorationController> {
protected:
    EllipseController() { activate("FerrikBokehEllipse"); }
};

TEST_F(EllipseController, RadiiAndRotationFromTheParameters)
{
    setSlider("innerRadiusX", 0);
    setSlider("innerRadiusY", 1);
    setSlider("outerRadiusFactor", 2.5);
    setSlider("alpha", 90);
    // A slider from 0 to 1 spans radii from 0.02 to 1, so 0 gives 0.02 and the outer radius is
    // 0.02 * 2.5 = 0.05. The rotation runs against alpha: 360 - 90 = 270.
    EXPECT_FLOAT_EQ(decoration.radiusX(LineType::InnerLine), 0.02f);
    EXPECT_FLOAT_EQ(decoration.radiusY(LineType::InnerLine), 1.0f);
    EXPECT_FLOAT_EQ(decoration.radiusX(LineType::OuterLine), 0.05f);
    EXPECT_FLOAT_EQ(decoration.rotation(), 270.0f);
    const QVector<QPointF> handles = decoration.handleOffsets();
    ASSERT_EQ(handles.size(), 4);
    // Handle 0 is on the left and handle 3 at the bottom, as y grows downwards.
    EXPECT_FLOAT_EQ(handles[0].x(), -0.02f);
    EXPECT_FLOAT_EQ(handles[3].y(), 1.0f);
    // Past a full turn the angle is held at the limit, not wrapped: 400 taken as 40 would leave
    // alpha at 320.
    EXPECT_TRUE(decoration.setRotation(400));
    EXPECT_FLOAT_EQ(slider("alpha"), 0.0f);
}

TEST_F(EllipseController, TheInnerOutlineKeepsItsAspectBetweenItsLimits)
{
    setSlider("innerRadiusX", 0.5);
    setSlider("innerRadiusY", 0.25);
    // The radii are 0.51 and 0.265, a ratio of about 1.92, while the sliders' own ratio is 2. The
    // radii's ratio is the one kept.
    const float ratio = decoration.innerRadiusX() / decoration.innerRadiusY();
    // The pointer within 1 % of the outline: nothing.
    EXPECT_FALSE(decoration.moveEllipse({decoration.innerRadiusX() * 1.005, 0}, LineType::InnerLine));
    struct Case {
        QPointF pointer;
        float larger, smaller;
    };
    // Each case goes on from the outline the last one left. Growing stops when the larger radius
    // reaches 1, shrinking when the smaller reaches 0.02, and the other radius follows by the
    // ratio. A -1 marks the radius that is not compared.
    for (const Case& c : {Case{{2.0, 0}, 1.0f, -1}, Case{{0.001, 0}, -1, 0.02f}, Case{{0.6, 0}, 0.6f, -1}}) {
        EXPECT_TRUE(decoration.moveEllipse(c.pointer, LineType::InnerLine));
        const float rx = decoration.innerRadiusX();
        const float ry = decoration.innerRadiusY();
        EXPECT_NEAR(rx / ry, ratio, 1e-4) << c.pointer.x();
        if (c.larger > 0)
            EXPECT_NEAR(rx, c.larger, 1e-5);
        if (c.smaller > 0)
            EXPECT_NEAR(ry, c.smaller, 1e-5);
    }
    // The tooltip shows slider values, not radii: the final radius 0.6 is (0.6 - 0.02) / 0.98, so
    // 59%.
    EXPECT_EQ(tooltip(), QStringLiteral("Protect Center %1%, %2%")
                             .arg(std::lround(slider("innerRadiusX") * 100))
                             .arg(std::lround(slider("innerRadiusY") * 100)));
}

TEST_F(EllipseController, TheTransitionStaysBetweenOneAndAHalfAndFiveTimes)
{
    setSlider("innerRadiusX", 0.2);
    setSlider("innerRadiusY", 0.2);
    // The inner radius is 0.216, so the pointer asks for a factor of about 23 and gets 5; at 0.01
    // it asks for about 0.05 and gets 1.5.
    EXPECT_TRUE(decoration.moveEllipse({5.0, 0}, LineType::OuterLine));
    EXPECT_FLOAT_EQ(slider("outerRadiusFactor"), 5.0f);
    EXPECT_EQ(tooltip(), "Transition 100%");
    EXPECT_TRUE(decoration.moveEllipse({0.01, 0}, LineType::OuterLine));
    EXPECT_FLOAT_EQ(slider("outerRadiusFactor"), 1.5f);
    EXPECT_EQ(tooltip(), "Transition 0%");
}

TEST_F(EllipseController, HandlesSetOneRadiusEachFromTheirDistance)
{
    decoration.moveHandler(2, {0, 600}, 500); // past the half diagonal, in any direction
    EXPECT_FLOAT_EQ(slider("innerRadiusX"), 1.0f);
    // Odd handles set the vertical radius, even ones the horizontal. Distance 0 gives the smallest
    // radius, which is slider 0.
    decoration.moveHandler(1, {0, 0}, 500);
    EXPECT_FLOAT_EQ(slider("innerRadiusY"), 0.0f);
    EXPECT_EQ(tooltip(), "Protect Center 100%, 0%");
    // There is no handle 7: its move must change nothing, though 250 of 500 would be a valid
    // radius.
    decoration.moveHandler(7, {0, 250}, 500);
    EXPECT_FLOAT_EQ(slider("innerRadiusX"), 1.0f);
    decoration.pressHandler(0);
    EXPECT_EQ(tooltip(), "Protect Center 100%, 0%");
}

TEST_F(EllipseController, AHandleDragRecordsBothRadiiAndItsDoubleClickResetsOne)
{
    const int before = stepCount();
    decoration.createParameterHistoryCommand(CommandID::PROTECT_CENTER);
    decoration.pressHandler(0);
    // Two moves inside one open command make one step, whose value holds both radii although just
    // the horizontal one moved.
    decoration.moveHandler(0, {245, 0}, 500);
    decoration.moveHandler(0, {600, 0}, 500);
    decoration.storeHistoryCommand();
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Protect Center");
    EXPECT_EQ(lastStep()->value().toString(), "100%, 20%");

    // Opens and stores its own command, unlike resetTransition, which needs the calls around it.
    // Handle 2 resets the horizontal radius alone.
    decoration.resetSmallEllipse(2);
    ASSERT_EQ(stepCount(), before + 2);
    EXPECT_EQ(lastStep()->displayText(), "Reset Protect Center");
    EXPECT_FLOAT_EQ(slider("innerRadiusX"), 0.2f);
    decoration.resetSmallEllipse(2); // already the default
    EXPECT_EQ(stepCount(), before + 2);
}

TEST_F(EllipseController, ResettingTheTransitionRecordsTheDefaultFactorOnlyWhenItDiffered)
{
    setSlider("outerRadiusFactor", 4);
    const int before = stepCount();
    // The second round finds the factor already at 2, so its command is stored without leaving a
    // step.
    for (int twice = 0; twice < 2; ++twice) {
        decoration.createParameterHistoryCommand(CommandID::RESET_TRANSITION);
        decoration.resetTransition();
        decoration.storeHistoryCommand();
    }
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Reset Transition");
    EXPECT_FLOAT_EQ(slider("outerRadiusFactor"), 2.0f);
    // The factor 2 is 1/7 of the way from 1.5 to 5.
    EXPECT_EQ(lastStep()->value().toString(), "14%");
}

} // namespace
} // namespace decorations_test
