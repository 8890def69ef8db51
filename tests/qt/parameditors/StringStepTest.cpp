// A string step slider of the HDR application's tone compression over the
// real correction controller: a drag to another choice is one step named by
// the parameter, and undo gives the photograph back byte for byte.
#include "EditorsFixture.h"

#include <QTest>

namespace parameditors_test {
namespace {

class StringStepTest : public EditorsFixture {
protected:
    StringStepTest() : EditorsFixture(ui::common::ApplicationConfiguration::HDRLumo) {}
};

TEST_F(StringStepTest, ADragToAnotherChoiceIsOneStepThatUndoTakesBack)
{
    ASSERT_NO_FATAL_FAILURE(openPhotograph());
    QObject* model = contextObject("FilterParametersModelDepthRadioButtons");
    ASSERT_NE(model, nullptr);
    shown = scene(R"(
        VelStringStepSlider {
            objectName: "depth"
            x: 10; y: 40; width: 300
            model: FilterParametersModelDepthRadioButtons
        })",
                  400, 200);
    ASSERT_TRUE(activate(shown));
    const QImage original = frame;
    const int start = model->property("selectedIndex").toInt();
    const QStringList before = steps();
    QQuickItem* slider = item(QStringLiteral("depth"))->property("slider").value<QQuickItem*>();
    ASSERT_NE(slider, nullptr);
    const int stops = slider->property("steps").toInt();
    ASSERT_GE(stops, 2);
    // From the current stop to the next one (or the one before at the end).
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    const double stride = slider->property("availableWidth").toDouble() / (stops - 1);
    const int direction = start + 1 < stops ? 1 : -1;
    // The edited picture is the one of the final render, not a coarse preview before it.
    ASSERT_TRUE(waitForFinalPicture(
        [&] { drag(centreOf(handle), centreOf(handle) + QPoint(static_cast<int>(direction * stride), 0)); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps().size() == before.size() + 1; }, 5000))
        << steps().join(", ").toStdString();
    EXPECT_EQ(model->property("selectedIndex").toInt(), start + direction);
    ASSERT_TRUE(frameLeaves(original));
    const QImage edited = frame;
    history().undo();
    EXPECT_EQ(model->property("selectedIndex").toInt(), start);
    EXPECT_TRUE(frameBecomes(original)) << "undo gives the earlier pixels back";
    history().redo();
    EXPECT_TRUE(frameBecomes(edited));
    EXPECT_EQ(steps().size(), before.size() + 1) << "the undo moved no other step";
}

} // namespace
} // namespace parameditors_test
