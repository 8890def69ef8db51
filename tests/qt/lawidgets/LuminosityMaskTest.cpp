// A luminosity mask dragged along the generated photograph's grey ramp: the
// release reads the grey under the handle from the engine and centres the
// mask's range on it; a dragged Alt copy is centred on the grey
// under the copy, the pressed mask keeps its range.
#include "LocalAdjustmentsFixture.h"

#include <QTest>

namespace lawidgets_test {
namespace {

using ui::controlPoint::LuminosityMask;

class LuminosityMaskTest : public LocalAdjustmentsFixture {
protected:
    LuminosityMaskTest()
        : LocalAdjustmentsFixture(ui::common::ApplicationConfiguration::Tamber, VelCorrectionController::New)
    {
    }
    void SetUp() override
    {
        LocalAdjustmentsFixture::SetUp();
        adjustments->setProperty("showAntenna", false);
    }
    // A point on the ramp (0.04 to 0.96 of the width, 0.84 to 0.90 of the height) at that share of its length.
    QPointF onRamp(double share) const
    {
        return {output->width() * (0.04 + 0.92 * share), output->height() * 0.87};
    }
    double rangeCentre(int id) const
    {
        return (geometry(id, "fadeInEnd").toDouble() + geometry(id, "fadeOutStart").toDouble()) / 2;
    }
    QPointF handleCentre(int id) const { return geometry(id, "center_ui").toPointF(); }
    // Waits for the engine's answer to the grey read that a placement asks
    // (until then the range is undefined, all zero).
    int place(double share)
    {
        const int id = add(LuminosityMask, onRamp(share));
        select({id});
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return geometry(id, "fadesDefined").toBool() && std::abs(rangeCentre(id) - share) < 0.2;
        })) << rangeCentre(id);
        return id;
    }
};

TEST_F(LuminosityMaskTest, TheReleaseCentresTheRangeOnTheGreyUnderTheHandle)
{
    const int id = place(0.15);
    const double dark = rangeCentre(id);
    press(onImage(handleCentre(id)));
    moveTo(onImage(onRamp(0.5)));
    moveTo(onImage(onRamp(0.8)));
    release(onImage(onRamp(0.8)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rangeCentre(id) > dark + 0.4; })) << rangeCentre(id);
    EXPECT_NEAR(handleCentre(id).x(), onRamp(0.8).x(), 1.5);
}

// Dragged at once, before the placement's grey has come back: that late
// answer neither ends nor splits the drag.
TEST_F(LuminosityMaskTest, ADragIsOneHistoryStepAndOneUndoGivesTheStartBack)
{
    const int id = add(LuminosityMask, onRamp(0.15));
    select({id});
    const QPointF start = handleCentre(id);
    const unsigned steps = historySteps();
    press(onImage(start));
    moveTo(onImage(onRamp(0.5)));
    moveTo(onImage(onRamp(0.8)));
    release(onImage(onRamp(0.8)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return geometry(id, "fadesDefined").toBool() && rangeCentre(id) > 0.6; }))
        << rangeCentre(id);
    EXPECT_EQ(historySteps(), steps + 1);
    EXPECT_NEAR(handleCentre(id).x(), onRamp(0.8).x(), 1.5);

    QMetaObject::invokeMethod(history, "undo");
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(handleCentre(id).x() - start.x()) < 1.5; }))
        << handleCentre(id).x() << " " << start.x();
    EXPECT_EQ(historySteps(), steps);
}

TEST_F(LuminosityMaskTest, ADraggedAltCopyIsCentredOnTheGreyUnderTheCopy)
{
    const int original = place(0.15);
    const double dark = rangeCentre(original);
    const int rows = model->rowCount();
    press(onImage(handleCentre(original)), Qt::AltModifier);
    moveTo(onImage(onRamp(0.5)), Qt::AltModifier);
    moveTo(onImage(onRamp(0.8)), Qt::AltModifier);
    release(onImage(onRamp(0.8)), Qt::AltModifier);
    ASSERT_EQ(model->rowCount(), rows + 1);
    const int copy = model->data(model->index(rows, 0), model->roleNames().key("cp_id")).toInt();
    ASSERT_NE(copy, original);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rangeCentre(copy) > dark + 0.4; })) << rangeCentre(copy);
    EXPECT_NEAR(rangeCentre(original), dark, 1e-9);
    EXPECT_NEAR(handleCentre(original).x(), onRamp(0.15).x(), 1.5);
}

} // namespace
} // namespace lawidgets_test
