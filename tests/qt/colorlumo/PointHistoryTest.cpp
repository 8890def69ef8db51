// Undo and redo of a control point over the real stack, correction
// controller and history: a stack edit still open when the point is placed
// (a slider stores its edit only after the double-click delay) is a step of
// its own before the point's, so one undo takes the point away, a redo
// brings it back, and the edit's late store records nothing.
#include "ControllerFixture.h"

#include "DynamicFilterAccessor.h"

#include <QUndoStack>
#include <gtest/gtest.h>

namespace colorlumo_test {
namespace {

namespace accessor = ui::filter::dynamicFilterAccessor;

const QString kOpacity = QStringLiteral("baseFill");

class PointHistoryTest : public ControllerTest {};

TEST_F(PointHistoryTest, AStackEditOpenWhenAPointIsPlacedStaysAStepBeforeThePoint)
{
    stackFilters({"BrillianceWarmth", "Sunlight"});
    ui::history::HistoryCommandController& history = *services->history;
    const QUndoStack& steps = *history.getCurrentStackInfo().stack;
    const float opaque = accessor::getFilterSliderValue(*stack, kOpacity, 1);
    ASSERT_NE(opaque, 40.0f);
    const int start = steps.index();

    // The second filter's opacity dragged; the point placed before the slider's store.
    stack->createDynamicFilterParameterHistoryCommand(1, QStringLiteral("%"), stack->getFilterName(1));
    ASSERT_TRUE(accessor::setFilterSliderValue(*stack, kOpacity, 1, 40));
    ASSERT_EQ(stack->activeFilterIndex(), 1);
    addPoint({0.5, 0.12});
    stack->storeHistoryCommand();
    ASSERT_EQ(las()->localAdjustmentsCount(), 1);
    EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, kOpacity, 1), 40);
    ASSERT_EQ(steps.index(), start + 2) << "the opacity, then the point";
    ASSERT_EQ(steps.count(), steps.index());

    // Undo and redo of the point, twice, then of the opacity: each undo is one step back.
    struct Expected {
        bool undo;
        int points;
        float opacity;
    };
    const Expected walk[] = {{true, 0, 40}, {false, 1, 40}, {true, 0, 40}, {true, 0, opaque},
                             {false, 0, 40}, {false, 1, 40}};
    for (std::size_t i = 0; i < std::size(walk); ++i) {
        walk[i].undo ? history.undo() : history.redo();
        EXPECT_EQ(las()->localAdjustmentsCount(), walk[i].points) << "step " << i;
        EXPECT_FLOAT_EQ(accessor::getFilterSliderValue(*stack, kOpacity, 1), walk[i].opacity) << "step " << i;
        EXPECT_EQ(steps.count(), start + 2) << "step " << i;
    }
    EXPECT_FALSE(history.isRedoPossible());
}

} // namespace
} // namespace colorlumo_test
