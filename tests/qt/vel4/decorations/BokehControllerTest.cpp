// The bokeh filter's tilt band: its two edges moved to the pointer's
// distance from the axis, each clamped against the other and the image, a
// pointer at the centre, the tooltips and the switcher.
#include "DecorationFixture.h"

#include "decoration/BokehDecorationController.h"

#include <cmath>

namespace decorations_test {
namespace {

using ui::filter::decoration::BokehDecorationController;
using ui::filter::decoration::LineType;

class BokehController : public Decoration<BokehDecorationController> {
protected:
    BokehController() { activate("FerrikBokehEllipse"); }
};

TEST_F(BokehController, TheBandsEdgesFollowThePointersDistanceFromTheAxis)
{
    setSlider("alpha", 0); // the band runs along the x axis (rotation 360)
    EXPECT_TRUE(decoration.moveLine({0.3, -0.2}, LineType::InnerLine));
    EXPECT_NEAR(decoration.lowerRadius(), 0.2, 1e-5);
    EXPECT_FLOAT_EQ(slider("lowerRadiusNegative"), slider("lowerRadiusPositive"));
    EXPECT_EQ(tooltip(), QStringLiteral("Protect Center %1%").arg(std::lround(slider("lowerRadiusPositive") * 100)));

    struct Case {
        QPointF pointer;
        LineType line;
        float lower, upper; // distances afterwards
    };
    const float upper = decoration.upperRadius();
    for (const Case& c : {
             Case{{0, 0.9}, LineType::InnerLine, upper - 0.02f, upper},  // stops short of the transition
             Case{{0, 0.001}, LineType::InnerLine, 0.02f, upper},        // and at the smallest band
             Case{{0.1, 3.0}, LineType::OuterLine, 0.02f, 1.0f},         // the transition within the image
             Case{{0, 0.01}, LineType::OuterLine, 0.02f, 0.04f},         // and beyond the band
         }) {
        EXPECT_TRUE(decoration.moveLine(c.pointer, c.line)) << c.pointer.y();
        EXPECT_NEAR(decoration.lowerRadius(), c.lower, 1e-5) << c.pointer.y();
        EXPECT_NEAR(decoration.upperRadius(), c.upper, 1e-5) << c.pointer.y();
        EXPECT_FLOAT_EQ(slider("upperRadiusNegative"), slider("upperRadiusPositive"));
    }
    // With the transition at its least, the band is 0.02 wide at most.
    EXPECT_NEAR(slider("lowerRadiusPositive"), 0.0f, 1e-7);
    EXPECT_NEAR(slider("upperRadiusPositive"), 0.0f, 1e-7);
}

TEST_F(BokehController, APointerOnTheEdgeOrAtTheCentreChangesNothing)
{
    setSlider("alpha", 0);
    const float lower = slider("lowerRadiusPositive");
    const float upper = slider("upperRadiusPositive");
    EXPECT_FALSE(decoration.moveLine({0.2, -decoration.lowerRadius() * 1.005}, LineType::InnerLine));
    for (const LineType line : {LineType::InnerLine, LineType::OuterLine}) {
        EXPECT_FALSE(decoration.moveLine({0, 0}, line));
        EXPECT_FALSE(std::isnan(slider("lowerRadiusPositive")));
        EXPECT_FLOAT_EQ(slider("lowerRadiusPositive"), lower);
        EXPECT_FLOAT_EQ(slider("upperRadiusPositive"), upper);
    }
}

TEST_F(BokehController, TooltipsAndHistoryValueOfTheBand)
{
    setSlider("alpha", 0);
    decoration.createParameterHistoryCommand(CommandID::PROTECT_CENTER);
    EXPECT_TRUE(decoration.moveLine({0, -0.26}, LineType::InnerLine));
    decoration.storeHistoryCommand();
    EXPECT_EQ(lastStep()->displayText(), "Protect Center");
    EXPECT_EQ(lastStep()->value().toString(), "26%");
    decoration.showTransitionLineTooltip(0.25f);
    EXPECT_EQ(tooltip(), "Transition 25%");
    decoration.showProtectLineTooltip();
    EXPECT_EQ(tooltip(), QStringLiteral("Protect Center %1%").arg(std::lround(slider("lowerRadiusPositive") * 100)));
}

TEST_F(BokehController, TheSwitcherIsReadFromTheFilter)
{
    EXPECT_EQ(decoration.switcherState(), 0);
    const int row = helper::getSectionsForActiveModelByUIType(*controller, "BokehSwitcher").front().row();
    controller->setDynamicFilterValue(controller->activeFilterIndex(), row, 0, 1);
    EXPECT_EQ(decoration.switcherState(), 1);
}

} // namespace
} // namespace decorations_test
