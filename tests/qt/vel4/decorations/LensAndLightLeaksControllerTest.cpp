// The lens vignette's outline scaled between half and its full size, with
// its tooltip and its row.
#include "DecorationFixture.h"

#include "decoration/LensVignetteController.h"

namespace decorations_test {
namespace {

using ui::filter::decoration::LensVignetteController;

// Runs the vignette controller against an active FerrikLensVignette filter: scaleSize() multiplies
// the current scale and writes the result to the vigSize slider, so a call starts from where the
// last one ended, and with another filter active it returns false.
class LensVignette : public Decoration<LensVignetteController> {
protected:
    LensVignette() { activate("FerrikLensVignette"); }
};

TEST_F(LensVignette, TheOutlineScalesBetweenHalfAndFullSize)
{
    setSlider("vigSize", 30);
    EXPECT_FLOAT_EQ(decoration.getVignetteScale(), 0.85f);
    struct Case {
        float factor, size;
        const char* tooltip;
    };
    // The scale is 1 - size / 200, so size 30 gives 0.85. The factors build on each other: 0.85 *
    // 2 is held at 1 (size 0), 1 * 0.9 gives size 20, and 0.9 * 0.1 is held at 0.5 (size 100).
    for (const Case& c : {Case{2.0f, 0.0f, "Size 0%"}, Case{0.9f, 20.0f, "Size 20%"}, Case{0.1f, 100.0f, "Size 100%"}}) {
        EXPECT_TRUE(decoration.scaleSize(c.factor)) << c.factor;
        EXPECT_NEAR(slider("vigSize"), c.size, 1e-4) << c.factor;
        EXPECT_EQ(tooltip(), c.tooltip);
    }
    setSlider("vigShape", 40);
    EXPECT_FLOAT_EQ(decoration.getVignetteShape(), 40.0f);

    const int before = stepCount();
    decoration.createParameterHistoryCommand(CommandID::RESET_LENS_VIGNETTE_SIZE);
    decoration.resetSize();
    decoration.storeHistoryCommand();
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Reset Size");
    EXPECT_FLOAT_EQ(slider("vigSize"), 30.0f);
}

TEST_F(LensVignette, WithoutItsParameterNothingIsWritten)
{
    activate("FerrikTextureDirt");
    EXPECT_FALSE(decoration.scaleSize(0.9f));
}

} // namespace
} // namespace decorations_test
