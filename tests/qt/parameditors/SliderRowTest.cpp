// The parameter rows of a fixed panel over the real correction controller
// and history: every way of editing a row is one undo step that gives the
// photograph back, and a touch that changes nothing is none.
#include "EditorsFixture.h"

#include <window/RightPanelFocusController.h>

#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace parameditors_test {
namespace {

// The brightness, contrast and saturation rows of the general application's
// panel, wired as the panels wire them; and a row of the brightness with a
// range from 10 to 100 that shows 0, and one of 0 to 1 shown as 0 to 100.
const QByteArray kPanel = R"(
    Column {
        x: 10; y: 10; width: 300
        VelSlidersList {
            id: list
            objectName: "panel"
            width: 300; height: implicitHeight
            slidersModel: FilterParametersModelTamberParams
            onCreateHistoryCommand: (index, name, value, units) =>
                FilterParametersControl.createParameterHistoryCommand(index, slidersModel.modelName(), 13, true)
            onChangeSliderValue: (index, name, value) =>
                FilterParametersControl.setValue(index, value, slidersModel.modelName())
            onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
        }
        VelParameterSlider {
            width: 300
            sliderName: "Narrow"
            sliderMinValue: 10; sliderMaxValue: 100; sliderDefaultValue: 50
            onCreateHistoryCommand: FilterParametersControl.createParameterHistoryCommand(0, "TamberParams", 13, true)
            onChangeValue: value => FilterParametersControl.setValue(0, value, "TamberParams")
            onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
        }
        VelParameterSlider {
            width: 300
            sliderName: "Scaled"
            sliderMinValue: 0; sliderMaxValue: 1; unitsMultiplifier: 100
            onCreateHistoryCommand: FilterParametersControl.createParameterHistoryCommand(0, "TamberParams", 13, true)
            onChangeValue: value => FilterParametersControl.setValue(0, value, "TamberParams")
            onStoreHistoryCommand: FilterParametersControl.storeHistoryCommand()
        }
        // Timers alone run on the system's clock: a running animation puts
        // them on the test's.
        Item { NumberAnimation on x { from: 0; to: 1; duration: 1000; loops: Animation.Infinite } }
    })";

// Each test starts with the photograph unedited and its picture in `original`. The rows are read
// by number from the model: 0 is the brightness, 1 the contrast. Edits are followed by an advance
// of the clock, since a step is settled only after a pause.
class SliderRowTest : public EditorsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openPhotograph());
        // Made after the photograph is open, so loading and its waits are over before the test's
        // clock exists.
        clock = std::make_unique<VirtualClock>();
        shown = scene(kPanel, 400, 600);
        ASSERT_TRUE(activate(shown));
        ASSERT_NE(item("Brightness_Slider"), nullptr);
        original = frame;
    }
    // Asks the model itself and not the slider, so a test sees what reached the controller. The
    // model is called by method name through the meta-object: first for the index of the row in
    // column 0, then for that index's data. The rows "Narrow" and "Scaled" also write to row 0, so
    // their results are read here as well.
    double value(int row) const
    {
        QObject* model = contextObject("FilterParametersModelTamberParams");
        QVariant result;
        QModelIndex index;
        QMetaObject::invokeMethod(model, "index", Q_RETURN_ARG(QModelIndex, index), Q_ARG(int, row), Q_ARG(int, 0));
        QMetaObject::invokeMethod(model, "data", Q_RETURN_ARG(QVariant, result), Q_ARG(QModelIndex, index),
                                  Q_ARG(int, 257));
        return result.toDouble();
    }
    // The handle moves with the value, so its centre has to be asked for again after an edit.
    QQuickItem* handleOf(const char* slider) const
    {
        return item(slider)->property("handle").value<QQuickItem*>();
    }
    // The point at that fraction of the slider's groove.
    QPoint along(const char* slider, double fraction) const
    {
        QQuickItem* control = item(slider);
        const double left = control->property("leftPadding").toDouble();
        const double width = control->property("availableWidth").toDouble();
        // With a left padding of 10 and an available width of 200, the fraction 0.75 gives x = 10
        // + 150 = 160, at half the slider's height. Mouse events need this in window coordinates,
        // hence the mapping to the scene.
        return control->mapToScene({left + width * fraction, control->height() / 2}).toPoint();
    }
    // Clicks into the row's value field and types.
    void typeInto(const char* field, const QString& text)
    {
        QQuickItem* input = item(field)->findChild<QQuickItem*>("textInput");
        // The pointer comes over the field before it clicks, as a hand moves it.
        QTest::mouseMove(shown, centreOf(input));
        QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, centreOf(input));
        clock->advanceBy(10);
        // An empty text types nothing: the field is then only entered, which the untouched case
        // relies on.
        widgets_test::typeText(shown, text);
    }

    std::unique_ptr<VirtualClock> clock;
    // The picture before any edit, which undoing must give back pixel for pixel.
    QImage original;
};

// One way of editing: `act` performs it, `brightness` judges the value of row 0 afterwards, and
// `steps` is how many undo steps it must have added. `what` names the case in a failure.
struct GrammarCase {
    const char* what;
    std::function<void()> act;
    std::function<bool(double)> brightness;
    int steps;
};

// Runs the cases one after another in the same window, so each must be undone completely before
// the next one: the expected values all assume a start from 0.
TEST_F(SliderRowTest, EachEditIsOneStepAndATouchWithoutChangeIsNone)
{
    // A function and not a stored point, because the handle has moved by the time a case asks a
    // second time.
    const auto centre = [this] { return centreOf(handleOf("Brightness_Slider")); };
    const std::vector<GrammarCase> cases = {
        {"a drag",
         [&] { drag(centre(), centre() + QPoint(30, 0)); },
         [](double v) { return v > 20; }, 1},
        {"a press on the handle without a move",
         [&] { QTest::mouseClick(shown, Qt::LeftButton, {}, centre()); },
         [](double v) { return v == 0; }, 0},
        {"two clicks on the track within 300 ms",
         [&] {
             // On a linear track from -100 to 100 the fraction 0.75 is about 50 and 0.9 about 80.
             // A result above 70 therefore shows that the second click counted, although both
             // share one step.
             QTest::mouseClick(shown, Qt::LeftButton, {}, along("Brightness_Slider", 0.75));
             clock->advanceBy(100);
             QTest::mouseClick(shown, Qt::LeftButton, {}, along("Brightness_Slider", 0.9));
         },
         [](double v) { return v > 70; }, 1},
        {"a double-click on the track away from the handle",
         [&] {
             // Away from the handle a double-click sets the value under the pointer; on the handle
             // it would reset the row to 0.
             QTest::mouseDClick(shown, Qt::LeftButton, {}, along("Brightness_Slider", 0.9));
         },
         [](double v) { return v > 70; }, 1},
        {"a drag, then a double-click on the handle",
         [&] {
             drag(centre(), centre() + QPoint(30, 0));
             // Waits beyond the 300 ms in which edits of a row are joined, so the drag and the
             // reset are two steps.
             clock->advanceBy(400);
             QTest::mouseDClick(shown, Qt::LeftButton, {}, centre());
         },
         [](double v) { return v == 0; }, 2},
        {"Right held: one press, repeats, one release",
         [&] {
             // A click on the row's name gives it the keys without changing its value.
             QTest::mouseClick(shown, Qt::LeftButton, {}, centreOf(item("paramName0")));
             key(QEvent::KeyPress, Qt::Key_Right);
             // One press and four repeats move the value by 1 each, 5 in all, yet the single
             // release makes them one step.
             for (int i = 0; i < 4; ++i)
                 key(QEvent::KeyPress, Qt::Key_Right, true);
             key(QEvent::KeyRelease, Qt::Key_Right);
         },
         [](double v) { return v == 5; }, 1},
        {"End",
         [&] {
             QTest::mouseClick(shown, Qt::LeftButton, {}, centreOf(item("paramName0")));
             tap(Qt::Key_End);
         },
         [](double v) { return v == 100; }, 1},
        {"Right at the end of the range",
         [&] {
             QTest::mouseClick(shown, Qt::LeftButton, {}, centreOf(item("paramName0")));
             tap(Qt::Key_End);
             // The value is already 100, so this key leaves it there and adds no second step.
             tap(Qt::Key_Right);
         },
         [](double v) { return v == 100; }, 1},
        {"\"150\" typed on -100 to 100",
         [&] {
             // 150 lies above the range and is brought down to its end, 100.
             typeInto("Brightness_Label", "150");
             QTest::keyClick(shown, Qt::Key_Return);
         },
         [](double v) { return v == 100; }, 1},
        {"the field entered and left with Enter untouched",
         [&] {
             typeInto("Brightness_Label", "");
             QTest::keyClick(shown, Qt::Key_Return);
         },
         [](double v) { return v == 0; }, 0},
        {"\"5\" typed on 10 to 100 is reset to 10 as a step",
         [&] {
             // The row shows 0, below its own minimum. The typed 5 is below it too and becomes 10,
             // which is a change from 0 and so a step.
             typeInto("Narrow_Label", "5");
             QTest::keyClick(shown, Qt::Key_Return);
         },
         [](double v) { return v == 10; }, 1},
        {"\"5\" typed on 0 to 1 shown as 0 to 100 is 0.05",
         [&] {
             // The typed number is in shown units: 5 divided by the multiplier 100 is stored as
             // 0.05. The comparison leaves room for rounding.
             typeInto("Scaled_Label", "5");
             QTest::keyClick(shown, Qt::Key_Return);
         },
         [](double v) { return std::abs(v - 0.05) < 1e-6; }, 1},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = steps();
        c.act();
        // Lets the 300 ms run out, so that a step still pending is in the history before it is
        // counted.
        clock->advanceBy(400);
        EXPECT_TRUE(c.brightness(value(0))) << "brightness " << value(0);
        // Undone steps of earlier cases don't disturb the count, as steps() stops at the stack's
        // current index.
        EXPECT_EQ(steps().size() - before.size(), c.steps) << steps().join(", ").toStdString();
        // Back to the photograph as it was for the next case.
        while (steps().size() > before.size())
            history().undo();
        EXPECT_EQ(value(0), 0);
        // Waits for the undone picture, so that a late render of this case can't be taken for one
        // of the next.
        EXPECT_TRUE(frameBecomes(original));
        // A click on the empty window ends whatever the case left focused.
        QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(395, 595));
        clock->advanceBy(400);
    }
}

// Checks that the 300 ms join edits of the same row only: moving on to another row closes the
// first edit as a step of its own.
TEST_F(SliderRowTest, AnEditOvertakenWithin300MsIsStillAStepOfItsOwn)
{
    const QPoint brightness = centreOf(handleOf("Brightness_Slider"));
    const QPoint contrast = centreOf(handleOf("Contrast_Slider"));
    drag(brightness, brightness + QPoint(30, 0));
    // Well inside the 300 ms, so the brightness edit is still open when the contrast drag starts.
    clock->advanceBy(100);
    drag(contrast, contrast + QPoint(-30, 0));
    clock->advanceBy(400);
    ASSERT_EQ(steps().size(), 2) << steps().join(", ").toStdString();
    const double edited = value(0);
    EXPECT_GT(edited, 0);
    EXPECT_LT(value(1), 0);
    history().undo();
    EXPECT_EQ(value(0), edited) << "the first undo takes only the contrast back";
    EXPECT_EQ(value(1), 0);

    // An undo inside the 300 ms takes the edit just made back and leaves redo to it.
    history().redo();
    // The redo has brought the contrast back, so two steps are applied. This drag is the third;
    // undoing it leaves two applied and one to redo.
    drag(brightness, brightness + QPoint(-30, 0));
    clock->advanceBy(100);
    history().undo();
    // Lets the interrupted 300 ms pass after the undo, to show that nothing is stored late: the
    // counts below would change if it were.
    clock->advanceBy(400);
    EXPECT_EQ(value(0), edited) << "undo took the overtaken drag back";
    EXPECT_EQ(steps().size(), 2);
    EXPECT_EQ(undoneSteps(), 1) << "the drag stays to be redone";
}

TEST_F(SliderRowTest, ADragLightensThePhotographAndUndoGivesItsPixelsBack)
{
    const QPoint handle = centreOf(handleOf("Brightness_Slider"));
    // The edited picture is the one of the final render, not a coarse preview before it.
    ASSERT_TRUE(waitForFinalPicture([&] {
        // The drag and the pause both belong to the awaited action, because the edit has to be
        // finished for its final render to come.
        drag(handle, handle + QPoint(40, 0));
        clock->advanceBy(400);
    }));
    ASSERT_TRUE(frameLeaves(original));
    const QImage edited = frame;
    // Adds up the grey values of every fourth pixel in both directions, 120 x 80 = 9600 samples
    // for 480x320. It is a sum and not an average, so it compares only pictures of the same size.
    const auto meanLightness = [](const QImage& image) {
        double sum = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                sum += qGray(image.pixel(x, y));
        return sum;
    };
    EXPECT_GT(meanLightness(edited), meanLightness(original));
    history().undo();
    EXPECT_TRUE(frameBecomes(original)) << "undo gives the earlier pixels back";
    history().redo();
    EXPECT_TRUE(frameBecomes(edited)) << "redo the edited ones";
}

// Follows the keyboard focus through the list: Down and Up change the current row, and Up on the
// first row leaves the list's index alone but gives up the focused item.
TEST_F(SliderRowTest, UpAndDownMoveBetweenRowsAndHandTheRowToThePanel)
{
    auto* focus = qobject_cast<ui::window::RightPanelFocusController*>(contextObject("RightPanelFocusController"));
    ASSERT_NE(focus, nullptr);
    QQuickItem* list = item("globalAdjustmentsWidget");
    QTest::mouseClick(shown, Qt::LeftButton, {}, centreOf(item("paramName0")));
    clock->advanceBy(10);
    tap(Qt::Key_Down);
    EXPECT_EQ(list->property("currentIndex").toInt(), 1);
    EXPECT_TRUE(item("globalAdjustmentsWidgetSliderTamberContrast")->hasActiveFocus());
    tap(Qt::Key_Right);
    // The contrast went from 0 to 1 by the same key that edited the brightness before, which shows
    // that the keys follow the current row.
    EXPECT_EQ(value(1), 1) << "the keys now edit the contrast";
    clock->advanceBy(400);
    tap(Qt::Key_Up);
    EXPECT_EQ(list->property("currentIndex").toInt(), 0);
    // Still set on the first row; only the next Up, with no row left to go to, clears it.
    EXPECT_NE(focus->focusedItem(), nullptr);
    tap(Qt::Key_Up);
    EXPECT_EQ(list->property("currentIndex").toInt(), 0) << "no row above the first";
    EXPECT_EQ(focus->focusedItem(), nullptr);
}

} // namespace
} // namespace parameditors_test
