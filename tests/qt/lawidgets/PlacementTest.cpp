// A click on the preview while a kind is being added places a new local
// adjustment of that kind under the pointer, through the real controller.
#include "LocalAdjustmentsFixture.h"

#include <QTest>

namespace lawidgets_test {
namespace {

class PlacementTest : public LocalAdjustmentsFixture {};

TEST_F(PlacementTest, AClickOnThePreviewPlacesAPointUnderThePointer)
{
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::PositivePoint);
    ASSERT_EQ(adjustments->getAddingLocalAdjustment(), ui::controlPoint::PositivePoint);
    const unsigned before = historySteps();
    QTest::mouseClick(window(), Qt::LeftButton, {}, onImage({300, 200}).toPoint());
    ASSERT_EQ(model->rowCount(), 1);
    const int id = data(adjustments->currentLocalAdjustmentId(), "cp_id").toInt();
    EXPECT_EQ(data(id, "cp_kind").toInt(), ui::controlPoint::PositivePoint);
    EXPECT_TRUE(data(id, "cp_selected").toBool());
    const QPointF center = geometry(id, "center_ui").toPointF();
    EXPECT_NEAR(center.x(), 300, 1);
    EXPECT_NEAR(center.y(), 200, 1);
    EXPECT_EQ(historySteps(), before + 1);
}

// The adding mode ends with the click that placed the adjustment: a second
// click on the empty preview adds nothing. A line is placed by its press and
// drawn by the drag before its release.
class OneClickTest : public LocalAdjustmentsFixture,
                     public testing::WithParamInterface<std::pair<ui::controlPoint::Type, QPointF>> {};

TEST_P(OneClickTest, OneClickPlacesOneAdjustment)
{
    const auto [kind, dragTo] = GetParam();
    adjustments->resetAddingLocalAdjustment(kind);
    const unsigned steps = historySteps();
    const QPointF at(150, 150);
    QTest::mouseMove(window(), onImage(at).toPoint());
    press(onImage(at));
    for (int step = 1; step <= 5 && !dragTo.isNull(); ++step)
        moveTo(onImage(at + dragTo * step / 5));
    release(onImage(at + dragTo));
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(historySteps(), steps + 1);
    EXPECT_EQ(adjustments->getAddingLocalAdjustment(), ui::controlPoint::None);

    clickOnImage(QPointF(450, 320));
    EXPECT_EQ(model->rowCount(), 1) << "the second click added another";
    EXPECT_EQ(historySteps(), steps + 1);
}

INSTANTIATE_TEST_SUITE_P(PointAndLine, OneClickTest,
                         testing::Values(std::pair{ui::controlPoint::PositivePoint, QPointF()},
                                         std::pair{ui::controlPoint::PositiveLine, QPointF(60, 30)}));

} // namespace
} // namespace lawidgets_test
