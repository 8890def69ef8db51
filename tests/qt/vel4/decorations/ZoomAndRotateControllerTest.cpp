// The zoom-and-rotate blur: the protected disc and the zoom's reach as
// radii between their limits, the handles turned by the rotation strength
// and dragged around the centre, the tooltips and the reset of the angle.
#include "DecorationFixture.h"

#include "decoration/ZoomAndRotateBlurDecorationController.h"

#include <QLineF>

namespace decorations_test {
namespace {

using ui::filter::decoration::ZoomAndRotateBlurDecorationController;

class ZoomAndRotateController : public Decoration<ZoomAndRotateBlurDecorationController> {
protected:
    ZoomAndRotateController() { activate("FerrikMotionBlurZoomRotate"); }
};

TEST_F(ZoomAndRotateController, TheCirclesStayBetweenTheirLimits)
{
    setSlider("protectCenter", 0);
    setSlider("zoomStrength", 50);
    EXPECT_NEAR(decoration.getProtectCenterRadius(), 0.03, 1e-9);
    EXPECT_NEAR(decoration.getZoomRadius(), 0.03 + 0.03 + 0.11, 1e-6);
    EXPECT_FALSE(decoration.setProtectCenterRadius(0.0)); // already at the least
    EXPECT_TRUE(decoration.setProtectCenterRadius(3.0));
    EXPECT_FLOAT_EQ(slider("protectCenter"), 100.0f);
    EXPECT_EQ(tooltip(), "Protect Center 100%");
    // The outer circle moved with the inner one, its strength unchanged.
    EXPECT_NEAR(decoration.getZoomRadius(), 1.0 + 0.03 + 0.11, 1e-6);

    setSlider("protectCenter", 20);
    const double p = decoration.getProtectCenterRadius();
    EXPECT_TRUE(decoration.setZoomRadius(0.0));
    EXPECT_FLOAT_EQ(slider("zoomStrength"), 0.0f);
    EXPECT_NEAR(decoration.getZoomRadius(), p + 0.03, 1e-6);
    EXPECT_TRUE(decoration.setZoomRadius(5.0));
    EXPECT_NEAR(slider("zoomStrength"), 100.0f, 1e-3);
    EXPECT_EQ(tooltip(), "Zoom Strength 100%");
}

TEST_F(ZoomAndRotateController, HandlesTurnClockwiseWithTheStrength)
{
    setSlider("rotateStrength", 90);
    const double z = decoration.getZoomRadius();
    // Handle 0 at 0 degrees turned a quarter clockwise: straight down.
    const QPointF handle0 = decoration.getHandlePosition(0);
    EXPECT_NEAR(handle0.x(), 0, 1e-6);
    EXPECT_NEAR(handle0.y(), z, 1e-6);
    EXPECT_DOUBLE_EQ(decoration.getHandleAngle(1), 0.0);
    EXPECT_DOUBLE_EQ(decoration.getHandleAngleOffset(3), 270.0);
}

TEST_F(ZoomAndRotateController, DraggingAHandleAroundTheCentreChangesTheStrength)
{
    setSlider("rotateStrength", 0);
    // Handle 1 (up) dragged a quarter clockwise, to the right.
    EXPECT_TRUE(decoration.setHandlerRelativePosition(1, {0.2, 0}));
    EXPECT_NEAR(slider("rotateStrength"), 90.0f, 1e-4);
    EXPECT_EQ(tooltip(), QString::fromUtf8("Rotate Strength 90\u00B0"));
    EXPECT_FALSE(decoration.setHandlerRelativePosition(1, decoration.getHandlePosition(1)));
    // Any step is at most half a turn, and the strength stops at 360.
    for (int step = 0; step < 10; ++step) {
        const QPointF at = decoration.getHandlePosition(0);
        decoration.setHandlerRelativePosition(0, QPointF(-at.y(), at.x())); // a quarter clockwise
    }
    EXPECT_FLOAT_EQ(slider("rotateStrength"), 360.0f);
    for (const int outside : {-1, 4}) {
        EXPECT_FALSE(decoration.setHandlerRelativePosition(outside, {0, 0.3}));
        decoration.pressHandler(outside);
    }
    EXPECT_FLOAT_EQ(slider("rotateStrength"), 360.0f);
}

TEST_F(ZoomAndRotateController, TheStrengthsRowsAreInDegrees)
{
    const int before = stepCount();
    decoration.createParameterHistoryCommand(CommandID::ROTATE_STRENGTH);
    decoration.pressHandler(2);
    EXPECT_TRUE(decoration.setHandlerRelativePosition(2, {0, 0.2})); // from the left, a quarter anticlockwise
    decoration.storeHistoryCommand();
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Rotate Strength");
    EXPECT_EQ(lastStep()->value().toString(), QString::fromUtf8("-90\u00B0"));

    decoration.resetAngle();
    ASSERT_EQ(stepCount(), before + 2);
    EXPECT_EQ(lastStep()->displayText(), "Reset Rotate Strength");
    EXPECT_TRUE(lastStep()->value().toString().endsWith(QString::fromUtf8("\u00B0")));
    EXPECT_FLOAT_EQ(slider("rotateStrength"), 0.0f);
    decoration.resetAngle();
    EXPECT_EQ(stepCount(), before + 2);
}

} // namespace
} // namespace decorations_test
