// The multilens cells: which one the pointer makes active, the active
// sub-image's place clamped into its cell, its scale from the frame's size
// and its rotation, the tooltips, one undo step per gesture, the resets, the
// rows read back from the filter, and nothing at all without an active cell.
#include "DecorationFixture.h"

#include "decoration/MultilensController.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>

namespace decorations_test {
namespace {

using ui::filter::decoration::LensRectangle;
using ui::filter::decoration::MultilensController;

// Checks the multilens controller on its 18 cells, which are numbered across the five layouts.
// showDecoration() picks the active cell from the selected layout and the pointer, and the moves,
// scalings, rotations and resets then act on that cell alone. They write to the filter, while the
// rows of the rectangles model hold the cell's place and scale for display and can be read back
// from the filter. A gesture becomes one undo step when a command is created before it and stored
// after it; the resets do this themselves.
class MultilensControllerTest : public Decoration<MultilensController> {
protected:
    MultilensControllerTest() { activate("Multilens"); }

    // Layout 4 (two by two), the pointer over its upper right cell (cell 1, number 15).
    void activateUpperRight()
    {
        decoration.setSelectedLayout(4);
        decoration.showDecoration({0.75, 0.25});
    }
    // Empty when no cell is active. The cast is needed because rectanglesModel() cannot be called
    // on a const controller.
    std::optional<LensRectangle> active() const
    {
        return const_cast<MultilensController&>(decoration).rectanglesModel().activeRectangle();
    }
    // The point as the filter stores it, which runs against the image's direction within the cell;
    // (0.5, 0.5) is the cell's centre.
    QPointF point(int section) const { return helper::getFilterPointValue(*controller, section); }
};

TEST_F(MultilensControllerTest, TheCellStrictlyUnderThePointerOfTheSelectedLayoutIsActive)
{
    struct Case {
        int layout;
        QPointF pointer;
        int number; // -1: none
    };
    // A pointer exactly on a border belongs to no cell: in layout 4 x = 0.5 gives none, and in
    // layout 3 y = 0.25 gives none while 0.26 gives cell 11.
    for (const Case& c : {Case{4, {0.75, 0.25}, 15}, Case{4, {0.5, 0.25}, -1}, Case{4, {0.25, 0.75}, 16},
                          Case{0, {0.5, 0.5}, 1}, Case{1, {0.5, 0.9}, 5}, Case{2, {0.76, 0.1}, 9},
                          Case{3, {0.1, 0.26}, 11}, Case{3, {0.1, 0.25}, -1}}) {
        decoration.setSelectedLayout(c.layout);
        decoration.showDecoration(c.pointer);
        const auto lens = active();
        EXPECT_EQ(lens ? lens->index : -1, c.number) << c.layout << " " << c.pointer.x() << "," << c.pointer.y();
    }
    EXPECT_EQ(decoration.rectanglesModel().rowCount(), 18);
}

TEST_F(MultilensControllerTest, TheCentreStaysInItsCell)
{
    activateUpperRight();
    QSignalSpy moved(&decoration, &MultilensController::centerShiftChanged);
    const int before = stepCount();
    decoration.createParameterHistoryCommand(CommandID::POSITON_SUBIMAGE);
    // From the cell's centre (0.75, 0.25) to (0.85, 0.35). The cell covers x from 0.5 to 1 and y
    // from 0 to 0.5, so the filter's point is (2 - 2x, 1 - 2y) = (0.3, 0.3).
    decoration.moveCenter({0.1, 0.1});
    EXPECT_NEAR(point(15).x(), 2 - 0.85 * 2, 1e-6);
    EXPECT_NEAR(point(15).y(), 1 - 0.35 * 2, 1e-6);
    // Far past the cell, so the centre is held at its corner (1, 0.5). The row must hold this
    // limited place and not the one asked for.
    decoration.moveCenter({5, 5});
    decoration.storeHistoryCommand();
    EXPECT_EQ(point(15), QPointF(0, 0)); // the cell's lower right corner
    EXPECT_EQ(QPointF(active()->normCenterX, active()->normCenterY), QPointF(1.0, 0.5));
    EXPECT_EQ(QPointF(active()->centerX, active()->centerY), view.navigator->mapNormalizedToPreview({1.0, 0.5}));
    EXPECT_EQ(moved.count(), 2);
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_TRUE(lastStep()->displayText().startsWith("Position Subimage")) << lastStep()->displayText().toStdString();
    // The step names the sub-image counted from one, so cell 1 is 2.
    EXPECT_EQ(lastStep()->value(), QVariant(2));

    decoration.moveCenter({-5, -5});
    EXPECT_EQ(point(15), QPointF(1, 1)); // its upper left corner
    // The neighbouring cell keeps its default point.
    EXPECT_EQ(point(14), QPointF(0.5, 0.5));
}

TEST_F(MultilensControllerTest, TheScaleFollowsTheFrameBetweenItsLimits)
{
    activateUpperRight();
    // The default scale 1 as a share of the image's sides: 0.1 + 0.3 * (1 - 0.5) / 3.5 = 0.142857.
    EXPECT_NEAR(*decoration.relativeSize(), 0.142857, 1e-5);
    struct Case {
        double ratio;
        float scale;
        float frame;
    };
    // Shares from 0.1 to 0.4 map linearly onto scales from 0.5 to 4: 0.25 is halfway and gives
    // 2.25, while 0.5 and 0.02 are held at the two ends.
    for (const Case& c : {Case{0.25, 2.25f, 0.25f}, Case{0.5, 4.0f, 0.4f}, Case{0.02, 0.5f, 0.1f}}) {
        decoration.setScaleFromRatio(c.ratio);
        EXPECT_NEAR(slider("scaleFactor1_4"), c.scale, 1e-5) << c.ratio;
        // Reads the row back from the filter, so the frame compared next follows from the stored
        // scale and not from the ratio passed in.
        decoration.updateDecorationPositionAndSize(15);
        EXPECT_NEAR(*decoration.relativeSize(), c.frame, 1e-5) << c.ratio;
    }
    EXPECT_FLOAT_EQ(slider("scaleFactor0_4"), 1.0f);
    // The tooltip reads the filter before the write.
    EXPECT_EQ(tooltip(), "Scale Subimage 2 400%");
    decoration.pressHandler();
    EXPECT_EQ(tooltip(), "Scale Subimage 2 50%");

    // A corner handle at the frame's corner of 0.4 of the sides, as one step.
    const int before = stepCount();
    decoration.createParameterHistoryCommand(CommandID::SCALE_SUBIMAGE);
    // The handle is 500 pixels from the centre, since 300 and 400 are the sides of a right
    // triangle, and 500 / 1250 = 0.4, the upper limit, which gives scale 4.
    decoration.moveHandler({300, 400}, 1250.0f);
    decoration.storeHistoryCommand();
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_FLOAT_EQ(slider("scaleFactor1_4"), 4.0f);
    EXPECT_EQ(lastStep()->value().toString(), "2 400%");
    // An empty image gives no ratio: nothing changes.
    decoration.moveHandler({0, 0}, 0.0f);
    EXPECT_FLOAT_EQ(slider("scaleFactor1_4"), 4.0f);
}

TEST_F(MultilensControllerTest, TheRotationIsTheEnginesAngleTurnedBack)
{
    activateUpperRight();
    // The filter stores 360 minus the rotation, and the tooltip shows the stored angle, not the
    // one passed in.
    decoration.setRotation(30);
    EXPECT_FLOAT_EQ(slider("angle1_4"), 330.0f);
    EXPECT_FLOAT_EQ(*decoration.currentRotation(), 30.0f);
    EXPECT_EQ(tooltip(), "Rotate Subimage 2 330°");
    decoration.createParameterHistoryCommand(CommandID::SUBIMAGE_ROTATION);
    decoration.setRotation(400);
    decoration.storeHistoryCommand();
    // 360 - 400 = -40 is held at 0 and not wrapped round to 320.
    EXPECT_FLOAT_EQ(slider("angle1_4"), 0.0f);
    EXPECT_TRUE(lastStep()->displayText().startsWith("Rotate Subimage"));
    EXPECT_EQ(lastStep()->value().toString(), "2 400°"); // the rotation asked for
    decoration.showRotationTooltip();
    EXPECT_EQ(tooltip(), "Rotate Subimage 2 0°");
}

TEST_F(MultilensControllerTest, EachResetIsOneStepOnlyWhenItChangesSomething)
{
    activateUpperRight();
    // All three values are moved off their defaults first, as a reset that changes nothing makes
    // no step.
    decoration.setScaleFromRatio(0.3);
    decoration.setRotation(90);
    decoration.moveCenter({0.2, 0.2});
    const int before = stepCount();
    struct Case {
        void (MultilensController::*reset)();
        const char* text;
    };
    for (const Case& c : {Case{&MultilensController::resetSize, "Reset Scale of Subimage"},
                          Case{&MultilensController::resetRotation, "Reset Rotation of Subimage"},
                          Case{&MultilensController::resetCenter, "Reset Subimage Position"}}) {
        const int steps = stepCount();
        (decoration.*c.reset)();
        ASSERT_EQ(stepCount(), steps + 1) << c.text;
        EXPECT_TRUE(lastStep()->displayText().startsWith(c.text)) << lastStep()->displayText().toStdString();
        (decoration.*c.reset)();
        // The second call finds the default already set: it adds no step and leaves no command
        // open.
        EXPECT_EQ(stepCount(), steps + 1) << c.text;
        EXPECT_FALSE(decoration.commandPending());
    }
    EXPECT_EQ(stepCount(), before + 3);
    EXPECT_FLOAT_EQ(slider("scaleFactor1_4"), 1.0f);
    EXPECT_FLOAT_EQ(active()->scale, 1.0f);
    EXPECT_FLOAT_EQ(slider("angle1_4"), 0.0f);
    EXPECT_EQ(point(15), QPointF(0.5, 0.5));
    EXPECT_EQ(QPointF(active()->normCenterX, active()->normCenterY), QPointF(0.75, 0.25));
}

TEST_F(MultilensControllerTest, WithoutAnActiveCellNothingHappens)
{
    decoration.setSelectedLayout(4);
    // This point lies on the border of all four cells of the layout, so none of them contains it.
    decoration.showDecoration({0.5, 0.5}); // on the cells' corner
    ASSERT_FALSE(active());
    const int before = stepCount();
    decoration.moveCenter({0.1, 0.1});
    decoration.setScaleFromRatio(0.3);
    decoration.moveHandler({100, 100}, 500.0f);
    decoration.setRotation(45);
    decoration.pressHandler();
    decoration.showRotationTooltip();
    decoration.resetSize();
    decoration.resetRotation();
    decoration.resetCenter();
    EXPECT_EQ(stepCount(), before);
    EXPECT_FALSE(decoration.commandPending());
    EXPECT_EQ(tooltip(), QString());
    EXPECT_FALSE(decoration.currentRotation());
    EXPECT_FALSE(decoration.relativeSize());
    EXPECT_TRUE(decoration.handleOffsets().isEmpty());
    // Goes through the cells of all layouts, so a write that landed in the wrong cell is found
    // too.
    for (int section = 0; section < 18; ++section)
        EXPECT_EQ(point(section), QPointF(0.5, 0.5)) << section;
    EXPECT_FLOAT_EQ(slider("scaleFactor0_4"), 1.0f);
    EXPECT_FLOAT_EQ(slider("angle0_4"), 0.0f);
}

TEST_F(MultilensControllerTest, RowsAreReadBackFromTheFilterAndResetWithIt)
{
    // Written to the filter directly, past the controller. The centre is then x = (2 - 0.25) / 2 =
    // 0.875 and y = (1 - 0.75) / 2 = 0.125.
    ASSERT_TRUE(helper::setFilterPointValue(*controller, {0.25, 0.75}, 15));
    setSlider("scaleFactor1_4", 2.0f);
    decoration.updateDecorationsPositionAndSize();
    // A copy, and taken without an active cell: reading back fills the rows whether or not a cell
    // is active.
    const LensRectangle lens = *decoration.rectanglesModel().rectangleAt(15);
    EXPECT_DOUBLE_EQ(lens.normCenterX, 0.875);
    EXPECT_DOUBLE_EQ(lens.normCenterY, 0.125);
    EXPECT_EQ(QPointF(lens.centerX, lens.centerY), view.navigator->mapNormalizedToPreview({0.875, 0.125}));
    EXPECT_FLOAT_EQ(lens.scale, 2.0f);
    {
        testsupport::QtMessageCapture messages;
        // One past the last cell, 17; it is refused with a warning.
        decoration.updateDecorationPositionAndSize(18);
        EXPECT_TRUE(messages.contains(QtWarningMsg, "No multilens cell 18"));
    }

    decoration.setSelectedLayout(4);
    // Created after the layout was set to 4, so it would count only a signal from reset(), which
    // goes back to layout 0 silently.
    QSignalSpy layout(&decoration, &MultilensController::layoutChanged);
    decoration.reset();
    EXPECT_EQ(decoration.selectedLayout(), 0);
    EXPECT_EQ(layout.count(), 0);
    // This reset also puts the filter's point and scale back to their defaults, and the rows with
    // them.
    EXPECT_EQ(point(15), QPointF(0.5, 0.5));
    EXPECT_FLOAT_EQ(slider("scaleFactor1_4"), 1.0f);
    const LensRectangle after = *decoration.rectanglesModel().rectangleAt(15);
    EXPECT_EQ(QPointF(after.normCenterX, after.normCenterY), QPointF(0.75, 0.25));
    EXPECT_FLOAT_EQ(after.scale, 1.0f);
}

TEST_F(MultilensControllerTest, ActiveWhileTheMultilensIsTheActiveFilter)
{
    EXPECT_TRUE(decoration.isMultilensSelected());
    QSignalSpy changed(&decoration, &MultilensController::activeChanged);
    activate("MultiDirectionalBlur");
    EXPECT_FALSE(decoration.isMultilensSelected());
    // At least one, as switching filters may send the signal more than once.
    EXPECT_GE(changed.count(), 1);
}

} // namespace
} // namespace decorations_test
