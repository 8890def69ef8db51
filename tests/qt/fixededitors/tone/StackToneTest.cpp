// The hue/saturation/lightness and white-balance editors of stacked filters
// in the colour-filter application's own right panel, over the real stack,
// correction controller and history, on a generated photograph.
#include "PhotoRegions.h"
#include "StackEditorsFixture.h"

#include <QAbstractItemModel>
#include <QTest>
#include <cmath>
#include <functional>

namespace fixededitors_test {
namespace {

using parameditors_test::historySteps;
using parameditors_test::firstBelow;

// Plays a person's mouse on the panel and checks the outcome from three sides: the properties of
// the QML items, the steps in the history and the rendered picture.
class StackToneTest : public parameditors_test::StackEditorsFixture {
protected:
    // Puts the shipped filter on the image and waits for its editor.
    QQuickItem* addFilter(const QString& engineKey, const QString& editor)
    {
        // The two-argument method hides the fixture's own of the same name, so the call has to
        // name the base class.
        StackEditorsFixture::addFilter(engineKey);
        QQuickItem* found = nullptr;
        // The lambda stores what it finds, so the pointer is ready when the wait ends. On a
        // timeout the test only records a failure and null is returned, which is why callers
        // assert on the result.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (found = item(editor)) != nullptr; }, 10000)) << editor.toStdString();
        return found;
    }
    // Waits until the item takes input and has stopped moving over several
    // frames: the sections open and re-lay out with animations.
    bool rests(QQuickItem* target)
    {
        QPointF last(-1, -1);
        int still = 0;
        return QTest::qWaitFor(
            [&] {
                nextFrame();
                const QPointF now = centreOf(target);
                // One move or one disabled frame sets the count back to 0, so the four matching
                // frames must follow each other. The first frame is compared with (-1, -1) and so
                // normally counts as a move.
                still = now == last && target->isEnabled() ? still + 1 : 0;
                last = now;
                return still >= 4;
            },
            10000);
    }
    void drag(QPointF from, QPointF to)
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, from.toPoint());
        // The sixth move already lands on the end point, so the release adds no distance. A drag
        // of 60 pixels advances 10 at a time.
        for (int step = 1; step <= 6; ++step) {
            const QPointF at = from + (to - from) * step / 6;
            QTest::mouseMove(window(), at.toPoint());
        }
        QTest::mouseRelease(window(), Qt::LeftButton, {}, to.toPoint());
    }
    int steps() const { return static_cast<int>(historySteps(*history).size()); }
};

// The chart's red patch and patches of hues far from red.
constexpr int kRedPatch = 14;
// These are indices into the layout's patches, as is kRedPatch.
constexpr int kFarFromRed[] = {2, 3, 12, 13, 17, 18, 19, 20, 21, 22, 23};

TEST_F(StackToneTest, AnHslRangeDragIsOneStepInWholeDegreesAndASliderChangesOnlyItsHue)
{
    QQuickItem* editor = addFilter(QStringLiteral("HueSaturation"), QStringLiteral("HSL00"));
    ASSERT_NE(editor, nullptr);
    QQuickItem* redButton = item(QStringLiteral("hslChannel1"));
    ASSERT_NE(redButton, nullptr);
    ASSERT_TRUE(rests(redButton));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(redButton).toPoint());
    QQuickItem* range = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (range = item(QStringLiteral("hslRange"))) && range->isVisible(); }));
    const auto bounds = [&] {
        return QList<double>{range->property("first").toDouble(), range->property("second").toDouble(),
                             range->property("third").toDouble(), range->property("fourth").toDouble()};
    };
    const QList<double> before = bounds();

    // The outermost handle dragged by an odd distance.
    QQuickItem* handle = firstBelow(range, [](QQuickItem* candidate) {
        // The class name of a type written in QML carries a generated suffix, so only its
        // beginning can be compared.
        return QByteArray(candidate->metaObject()->className()).startsWith("VelSliderHandle");
    });
    ASSERT_NE(handle, nullptr);
    const int stepsBefore = steps();
    drag(centreOf(handle), centreOf(handle) + QPointF(-13.3, 0));
    // The drag sends six mouse moves, yet the history may grow by one step only.
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps() == stepsBefore + 1; }, 5000));
    EXPECT_TRUE(historySteps(*history).last().endsWith(QStringLiteral("Color channel modified")))
        << historySteps(*history).last().toStdString();
    const QList<double> after = bounds();
    EXPECT_NE(after, before);
    for (double value : after)
        EXPECT_EQ(value, std::round(value)) << "whole degrees";
    // Taking the range back first means the picture kept below as the original has the old bounds,
    // and the later difference comes from the hue slider alone.
    history->undo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bounds() == before; }));

    // The red channel's hue moved: the red patch changes, hues far from it stay.
    const QImage original = settled();
    ASSERT_FALSE(original.isNull());
    // The first slider found below the widget is taken for the hue, so this relies on the order of
    // the sliders.
    QQuickItem* hue = firstBelow(item(QStringLiteral("hslSlidersWidget")), [](QQuickItem* candidate) {
        return candidate->objectName().endsWith(QStringLiteral("_Slider"));
    });
    ASSERT_NE(hue, nullptr);
    QQuickItem* hueHandle = hue->property("handle").value<QQuickItem*>();
    drag(centreOf(hueHandle), centreOf(hueHandle) + QPointF(60, 0));
    // Waiting for a first difference keeps the unchanged picture from being taken for the edited
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return output() != original; }, 20000));
    const QImage edited = settled();
    // One layout serves both pictures, so they must have the same size.
    const samplegen::SceneLayout regions = layoutOf(edited);
    const auto distance = [&](int patch) {
        const QColor a = meanOf(original, regions.patches[patch]);
        const QColor b = meanOf(edited, regions.patches[patch]);
        // The largest change of the three channels counts: red going from 0.50 to 0.54 with green
        // and blue unchanged gives 0.04, which is above 8/255 (about 0.031).
        return std::max({std::abs(a.redF() - b.redF()), std::abs(a.greenF() - b.greenF()),
                         std::abs(a.blueF() - b.blueF())});
    };
    // The red patch must move by more than eight levels of 255, while the far ones may differ by
    // one level at most.
    EXPECT_GT(distance(kRedPatch), 8.0 / 255);
    for (int patch : kFarFromRed)
        EXPECT_LE(distance(patch), 1.0 / 255) << "patch " << patch;
}

TEST_F(StackToneTest, ATemperatureChangeSwitchesTheFilterOnAndUndoLeavesRedo)
{
    QQuickItem* editor = addFilter(QStringLiteral("WhiteBalance"), QStringLiteral("WhiteBalance00"));
    ASSERT_NE(editor, nullptr);
    QQuickItem* row = item(QStringLiteral("WhiteBalance00TemperatureSlider"));
    ASSERT_NE(row, nullptr);
    // Range and default from the filter's item.
    EXPECT_EQ(row->property("sliderMinValue").toInt(), -100);
    EXPECT_EQ(row->property("sliderMaxValue").toInt(), 100);
    EXPECT_EQ(row->property("sliderDefaultValue").toInt(), 0);
    // Switched off before the steps are counted, so that the drag itself has to switch the filter
    // on and this call does not enter the count.
    corrections->setDynamicFilterEnabled(0, false);
    ASSERT_FALSE(stack->isFilterEnabled(0));
    QQuickItem* slider = firstBelow(row, [](QQuickItem* c) { return c->objectName().endsWith("_Slider"); });
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(rests(slider));
    const int stepsBefore = steps();
    // The filter comes with its first preset's temperature.
    const int start = row->property("sliderValue").toInt();
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    drag(centreOf(handle), centreOf(handle) + QPointF(40, 0));
    // One step is for the switch and one for the temperature: a history of 3 steps grows to 5, and
    // the single undo below brings it to 4.
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps() == stepsBefore + 2; }, 5000))
        << historySteps(*history).join(", ").toStdString();
    EXPECT_TRUE(stack->isFilterEnabled(0));
    EXPECT_GT(row->property("sliderValue").toInt(), start);

    // Undo loads the controller again and records nothing: redo stays possible.
    history->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->property("sliderValue").toInt() == start; }));
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_TRUE(stack->isFilterEnabled(0)) << "one undo takes back the temperature, not the switch";
    EXPECT_TRUE(history->isRedoPossible());
    history->redo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->property("sliderValue").toInt() > start; }));
}

} // namespace
} // namespace fixededitors_test
