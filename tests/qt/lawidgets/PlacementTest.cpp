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

} // namespace
} // namespace lawidgets_test
