// The motion blur's arrows: direction and strength from the end handle, the
// centres of the additional blur points, adding them up to the seven rows
// (and the warning past them), selecting, removing, the resets and the
// rows read back from the filter; each gesture one undo step.
#include "DecorationFixture.h"

#include "decoration/MotionBlurDecorationController.h"

#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>

namespace decorations_test {
namespace {

using ui::filter::decoration::MotionArrowsModel;
using ui::filter::decoration::MotionBlurDecorationController;

// Checks the motion blur controller through three views of the same state: the filter's sliders,
// the rows of the arrows model and the undo history. Arrow index -1 is the main point and indexes
// 0 to 6 are the rows, while the filter's parameters carry index + 1, so angle0 belongs to the
// main point and angle3 to row 2. Pointer moves are written to the filter at once; an undo step
// appears only when a command was created before them and stored after them. The resets, additions
// and removals are called without that pair.
class MotionBlurController : public Decoration<MotionBlurDecorationController> {
protected:
    MotionBlurController() { activate("MultiDirectionalBlur"); }
    // Runs after a failed assertion too, so a warning left open by one test is not found by
    // shownPopup() in the next.
    ~MotionBlurController() override { testsupport::closeAllPopups(); }

    MotionArrowsModel& rows() { return decoration.arrowsModel(); }
    // Takes the filter's number, which is the row plus one: onoff3 tells whether row 2 is in use.
    bool onoff(int number) const { return helper::getBlurPointValue(*controller, QStringLiteral("onoff%1").arg(number)); }
    // Fills the number into a name such as "angle%1"; 0 reads the main point's value.
    float engine(const char* name, int number) const { return slider(QString::fromLatin1(name).arg(number).toLatin1()); }
    QPointF preview(QPointF normalized) const { return view.navigator->mapNormalizedToPreview(normalized); }
    // Points are added in preview coordinates while the filter stores normalized ones, so the
    // tests give normalized points and compare with a small tolerance.
    void add(QPointF normalized) { decoration.addBlurPoint(preview(normalized)); }
};

TEST_F(MotionBlurController, TheEndHandleSetsDirectionAndStrength)
{
    struct Case {
        QPointF pointer; // half diagonals from the arrow's start
        float angle, length;
        QString tip;
    };
    // Row 2 has no added point here; its handle still writes both the filter and the row.
    for (int index : {-1, 2}) {
        for (const Case& c : {Case{{0.4, 0}, 0, 0.9f, "Angle / Strength 0°, 90%"},
                              Case{{0, -0.2}, 90, 0.3f, "Angle / Strength 90°, 30%"},
                              Case{{-0.2, 0}, 180, 0.3f, "Angle / Strength 180°, 30%"},
                              Case{{0, 0.25}, 270, 0.45f, "Angle / Strength 270°, 45%"},
                              Case{{0.05, -0.05}, 45, 0.0f, "Angle / Strength 45°, 0%"}, // under the start: 0
                              Case{{0, 0}, 270, 0.0f, "Angle / Strength 270°, 0%"},
                              Case{{-1, 0}, 180, 1.0f, "Angle / Strength 180°, 100%"}}) {
            decoration.moveArrowEndHandle(index, c.pointer);
            EXPECT_FLOAT_EQ(engine("angle%1", index + 1), c.angle) << index << " " << c.tip.toStdString();
            EXPECT_NEAR(engine("length%1", index + 1), c.length, 1e-6) << index << " " << c.tip.toStdString();
            EXPECT_EQ(tooltip(), c.tip);
            if (index >= 0) {
                EXPECT_FLOAT_EQ(rows().arrowAt(index)->angle, c.angle);
                EXPECT_NEAR(rows().arrowAt(index)->length, c.length, 1e-6);
            }
        }
    }
    // The main point's arrow has no row.
    EXPECT_FLOAT_EQ(rows().arrowAt(0)->angle, 45.0f);
}

TEST_F(MotionBlurController, ADragIsOneStepAndADragBackNone)
{
    const int before = stepCount();
    // Opens the step; the three moves write straight to the filter, and only storeHistoryCommand()
    // turns them into one entry.
    decoration.createParameterHistoryCommand(CommandID::BLUR_MAIN_ANGLE_STRENGTH);
    for (const QPointF p : {QPointF(0.3, -0.1), QPointF(0.3, -0.2), QPointF(0.1, -0.3)})
        decoration.moveArrowEndHandle(-1, p);
    decoration.storeHistoryCommand();
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_TRUE(lastStep()->displayText().startsWith("Main Angle/Strength")) << lastStep()->displayText().toStdString();
    // 71 degrees, 3 * 0.316 - 0.3 of the strength.
    EXPECT_EQ(lastStep()->value().toString(), "71°, 65%");

    // Out and back to where it was: nothing to undo.
    const QPointF start(0.1, -0.3);
    decoration.createParameterHistoryCommand(CommandID::BLUR_MAIN_ANGLE_STRENGTH);
    decoration.moveArrowEndHandle(-1, {0.4, 0.4});
    decoration.moveArrowEndHandle(-1, start);
    decoration.storeHistoryCommand();
    EXPECT_EQ(stepCount(), before + 1);
    EXPECT_FALSE(decoration.commandPending());

    // One undo goes back to the values before the whole drag, not to its second move.
    owner.services->history->undo();
    EXPECT_FLOAT_EQ(slider("angle0"), 45.0f);
    EXPECT_FLOAT_EQ(slider("length0"), 0.5f);
}

TEST_F(MotionBlurController, PointsAreAddedIntoTheLowestFreeRowUpToSeven)
{
    // Counts the signal that is sent when the seventh point is added and again when an eighth is
    // refused.
    QSignalSpy last(&decoration, &MotionBlurDecorationController::lastPointSelected);
    decoration.setSelectEnabled(true);
    const int before = stepCount();
    for (int n = 1; n <= 5; ++n)
        add({0.1 * n, 0.2});
    EXPECT_EQ(stepCount(), before + 5);
    EXPECT_EQ(lastStep()->displayText().left(16), "Add Blur Point 5");
    EXPECT_TRUE(onoff(5));
    EXPECT_FALSE(onoff(6));
    // Parameter number 3 is the third point added, at (0.3, 0.2), and it starts with the default
    // direction and strength.
    EXPECT_NEAR(engine("centerX%1", 3), 0.3, 1e-3);
    EXPECT_NEAR(engine("centerY%1", 3), 0.2, 1e-3);
    EXPECT_FLOAT_EQ(engine("angle%1", 3), 45.0f);
    EXPECT_FLOAT_EQ(engine("length%1", 3), 0.5f);
    // The newest point is the selected one.
    EXPECT_FALSE(decoration.decorationVisible());
    EXPECT_TRUE(rows().arrowAt(4)->active);
    EXPECT_FALSE(rows().arrowAt(3)->active);
    EXPECT_TRUE(decoration.isSelectEnabled());

    // Row 2 is point 3, in the middle of the used rows. Removing it selects the main point again
    // and leaves a gap, which the next point has to fill before row 5 is used.
    decoration.selectArrow(2);
    decoration.removeSelectedArrow();
    EXPECT_FALSE(onoff(3));
    EXPECT_TRUE(decoration.decorationVisible());
    EXPECT_FALSE(rows().arrowAt(2)->created);
    add({0.5, 0.5});
    EXPECT_TRUE(onoff(3));
    EXPECT_TRUE(rows().arrowAt(2)->active);

    // These two take rows 5 and 6. The seventh point ends the select mode and sends the signal,
    // but does not warn yet.
    add({0.6, 0.6});
    add({0.7, 0.7});
    EXPECT_TRUE(onoff(7));
    EXPECT_EQ(last.count(), 1);
    EXPECT_FALSE(decoration.isSelectEnabled());
    EXPECT_EQ(testsupport::shownPopup(), nullptr);

    // All seven there: the warning, and nothing added.
    decoration.setSelectEnabled(true);
    const int steps = stepCount();
    add({0.9, 0.9});
    EXPECT_EQ(stepCount(), steps);
    EXPECT_EQ(last.count(), 2);
    EXPECT_FALSE(decoration.isSelectEnabled());
    auto* popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title(), "Warning");
    EXPECT_EQ(popup->subject(), "You have reached the maximum number of Blur points");
    EXPECT_TRUE(popup->boldSubject());
    EXPECT_TRUE(popup->text().startsWith("The maximum number of Blur points that can be added simultaneously is 7. "));
    EXPECT_EQ(testsupport::buttonTexts(*popup), QStringList{"OK"});
}

TEST_F(MotionBlurController, SelectionBetweenTheMainPointAndOneOther)
{
    QSignalSpy visible(&decoration, &MotionBlurDecorationController::decorationVisibleChanged);
    // With the main point selected, a removal only keeps it selected.
    decoration.removeSelectedArrow();
    EXPECT_TRUE(decoration.decorationVisible());
    EXPECT_EQ(visible.count(), 0);

    add({0.25, 0.25});
    add({0.75, 0.75});
    decoration.selectArrow(0);
    EXPECT_TRUE(rows().arrowAt(0)->active);
    EXPECT_FALSE(rows().arrowAt(1)->active);
    // Selecting the main point this way clears the active row, so the two kinds of selection
    // exclude each other.
    decoration.setDecorationVisible(true);
    EXPECT_FALSE(rows().arrowAt(0)->active);
    decoration.selectArrow(1);
    // Clears the rows and the selection only; the onoff values in the filter stay as they are.
    decoration.reset();
    EXPECT_TRUE(decoration.decorationVisible());
    for (int row = 0; row < MotionArrowsModel::kArrowCount; ++row)
        EXPECT_FALSE(rows().arrowAt(row)->created || rows().arrowAt(row)->active) << row;
    // The filter still has them: reading it back brings them back.
    EXPECT_TRUE(onoff(2));
    // Rebuilds the rows from the filter: a row counts as created when its onoff is set, and its
    // centre is mapped from normalized to preview coordinates.
    decoration.updateMotionArrows();
    EXPECT_TRUE(rows().arrowAt(1)->created);
    EXPECT_NEAR(rows().arrowAt(1)->centerX, preview({0.75, 0.75}).x(), 1e-3);
    EXPECT_NEAR(rows().arrowAt(1)->centerY, preview({0.75, 0.75}).y(), 1e-3);
    EXPECT_FALSE(rows().arrowAt(2)->created);
}

TEST_F(MotionBlurController, CentresMoveWithinTheImageAndResetToWhereTheyWereAdded)
{
    add({0.3, 0.4});
    decoration.createParameterHistoryCommand(CommandID::BLUR_POINT, "Center Position Blur Point 1");
    // The shifts are normalized and add up. x goes 0.3, 0.8, then 1.3 held at 1.0, while y goes
    // 0.4, 0.3, 0.2: the axes are limited separately, so y keeps moving once x has reached the
    // edge.
    decoration.moveArrowCenter(0, {0.5, -0.1});
    decoration.moveArrowCenter(0, {0.5, -0.1});
    decoration.storeHistoryCommand();
    EXPECT_FLOAT_EQ(engine("centerX%1", 1), 1.0f);
    EXPECT_NEAR(engine("centerY%1", 1), 0.2, 1e-6);
    EXPECT_NEAR(rows().arrowAt(0)->centerX, preview({1.0, 0.2}).x(), 1e-3);
    EXPECT_NEAR(rows().arrowAt(0)->centerY, preview({1.0, 0.2}).y(), 1e-3);
    EXPECT_EQ(lastStep()->displayText().left(28), "Center Position Blur Point 1");

    const int before = stepCount();
    // Goes back to the place where the point was added, not to a fixed default, and makes its own
    // undo step without a command around it.
    decoration.resetArrowCenter(0);
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText().left(34), "Reset Center Position Blur Point 1");
    EXPECT_NEAR(engine("centerX%1", 1), 0.3, 1e-3);
    EXPECT_NEAR(engine("centerY%1", 1), 0.4, 1e-3);
    EXPECT_NEAR(rows().arrowAt(0)->centerX, preview({0.3, 0.4}).x(), 1);
}

TEST_F(MotionBlurController, TheHandleResetsToTheDefaultDirectionAndStrength)
{
    add({0.5, 0.5});
    setSlider("angle0", 200);
    setSlider("length0", 0.1f);
    // Gives row 0 the angle 270 and the strength 0.6, so that its reset below has something to
    // change.
    decoration.moveArrowEndHandle(0, {0, 0.3});
    const int before = stepCount();
    // Angle and strength go back together in one step, and row 0 is not touched.
    decoration.resetArrowHandle(-1);
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_TRUE(lastStep()->displayText().startsWith("Reset Main Angle/Strength"));
    EXPECT_EQ(lastStep()->value().toString(), "45°, 50%");
    EXPECT_FLOAT_EQ(slider("angle0"), 45.0f);
    EXPECT_FLOAT_EQ(slider("length0"), 0.5f);
    decoration.resetArrowHandle(0);
    ASSERT_EQ(stepCount(), before + 2);
    EXPECT_TRUE(lastStep()->displayText().startsWith("Reset Angle/Strength Blur Point 1"));
    EXPECT_FLOAT_EQ(rows().arrowAt(0)->angle, 45.0f);
    // Already at the defaults: nothing to undo.
    decoration.resetArrowHandle(0);
    EXPECT_EQ(stepCount(), before + 2);
    EXPECT_FALSE(decoration.commandPending());
}

TEST_F(MotionBlurController, IndexesBeyondTheRowsAreRefused)
{
    testsupport::QtMessageCapture messages;
    // The nearest indexes outside the valid range, -1 to 6.
    for (int index : {-2, 7}) {
        decoration.moveArrowEndHandle(index, {0.3, 0});
        decoration.moveArrowCenter(index, {0.1, 0.1});
        decoration.selectArrow(index);
        decoration.resetArrowCenter(index);
        decoration.resetArrowHandle(index);
    }
    decoration.moveArrowCenter(-1, {0.1, 0.1}); // the main point moves through the base
    EXPECT_TRUE(messages.contains(QtWarningMsg, "No blur point at arrow index 7"));
    EXPECT_TRUE(decoration.decorationVisible());
    // A refused reset must not leave a command open, or later changes would end up in it.
    EXPECT_FALSE(decoration.commandPending());
    // The main point keeps its default, so no refused index was taken for -1.
    EXPECT_FLOAT_EQ(slider("angle0"), 45.0f);
}

} // namespace
} // namespace decorations_test
