// The film of the black-and-white application: presets previewed while
// hovered and applied by a click as one step; the film's sliders switch the
// film section on.
#include "PanelsFixture.h"

#include <QTest>

namespace fixededitors_test {
namespace {

using Command = ui::history::HistoryCommandController::CommandID;

// Opens the photograph before the panel for every test. A fatal failure in either step keeps the
// test body from running.
class FilmTypesTest : public PanelsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openPhotograph());
        ASSERT_NO_FATAL_FAILURE(showPanel());
    }
};

TEST_F(FilmTypesTest, HoveredPresetsPreviewLeavingGivesThePixelsBackAndAClickIsOneStep)
{
    const QImage original = frame;
    const int before = steps().size();
    QQuickItem* box = within("filmTypesWidget", "dropDown");
    ASSERT_NE(box, nullptr);
    const auto entries = openEntries(box);
    ASSERT_GE(entries.size(), 4u);
    // Passes over entries 1 to 3, which is why at least four are required above.
    for (int i = 1; i <= 3; ++i)
        QTest::mouseMove(shown, centreOf(entries[i]));
    // The preview has to be seen first; without this wait the next check could pass on a frame
    // that had never changed.
    ASSERT_TRUE(frameLeaves(original)) << "the hovered film is on the photograph";
    QTest::mouseMove(shown, QPoint(5, shown->height() - 5));
    EXPECT_TRUE(frameBecomes(original)) << "leaving the list gives the same pixels back";
    EXPECT_EQ(steps().size(), before) << "previews are no steps";

    // Read before the choice is made, so the entry is not needed again once the list has been
    // used.
    const int chosen = entries[2]->property("index").toInt();
    ASSERT_NO_FATAL_FAILURE(choose(box, entries[2]->property("key").toString()));
    // Three hovers and one click add up to a single step, so previews must not have been stored
    // along the way.
    ASSERT_TRUE(stepsBecome(before + 1)) << steps().join(", ").toStdString();
    EXPECT_EQ(currentCommand(), int(Command::FILM_TYPES_PRESET));
    EXPECT_EQ(box->property("currentIndex").toInt(), chosen) << "the box shows the applied film";
    EXPECT_TRUE(frameLeaves(original));
}

TEST_F(FilmTypesTest, FoldingTheCurvesTellsThePanelThatNoHistogramIsShown)
{
    QQuickItem* panel = item(QStringLiteral("panel"));
    // Waiting for true first makes the later false a real change and not merely a panel that is
    // still loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->property("anyHistogramVisible").toBool(); }, 5000))
        << "the curves are on screen";
    toggle("levelsAndCurvesSwitch");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->property("anyHistogramVisible").toBool(); }, 5000));
    toggle("levelsAndCurvesSwitch");
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->property("anyHistogramVisible").toBool(); }, 5000));
}

// A slider of each film model, and the model whose correction it switches on.
struct SwitchOnCase {
    const char* unfold; // the sub-section holding the slider, folded by default
    const char* list;
    const char* slider;
    const char* switchedOn;
};

// Inherits the photograph and the panel from FilmTypesTest, so each case starts from a fresh pair.
class SwitchOnTest : public FilmTypesTest, public testing::WithParamInterface<SwitchOnCase> {};

TEST_P(SwitchOnTest, ADragSwitchesItsSectionOn)
{
    const SwitchOnCase& c = GetParam();
    if (c.unfold)
        toggle(c.unfold);
    QString model;
    // Asks the object for the name under which the controller knows its correction. Both calls go
    // by method name at run time, so a renamed method is not noticed by the compiler.
    QMetaObject::invokeMethod(contextObject(c.switchedOn), "modelName", Q_RETURN_ARG(QString, model));
    // The section is switched off first, since the drag could not be seen to switch on one that is
    // already on.
    QMetaObject::invokeMethod(contextObject("FilterParametersControl"), "setCorrectionEnabled", Q_ARG(bool, false),
                              Q_ARG(QString, model));
    ASSERT_FALSE(propertyOf(c.switchedOn, "correctionEnabled").toBool());
    const QImage original = frame;
    const int before = steps().size();
    QQuickItem* slider = within(c.list, c.slider);
    ASSERT_NE(slider, nullptr);
    // Brings the slider into view before the handle's centre is computed, as scrolling moves it.
    reveal(slider);
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    ASSERT_NE(handle, nullptr);
    drag(centreOf(handle), centreOf(handle) + QPoint(40, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return propertyOf(c.switchedOn, "correctionEnabled").toBool(); }, 5000));
    // Asks for more steps than before and not for exactly one more, as the switching on may be
    // recorded too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps().size() > before; }, 5000));
    EXPECT_TRUE(frameLeaves(original));
}

// The first two cases watch the same model: moving a sensitivity slider switches on the grain
// section, just as a grain slider does.
INSTANTIATE_TEST_SUITE_P(FilmSliders, SwitchOnTest,
                         testing::Values(SwitchOnCase{nullptr, "sensitivityWidget", "Red_Slider",
                                                      "FilterParametersModelGrain"},
                                         SwitchOnCase{nullptr, "grainWidget", "GrainHardness_Slider",
                                                      "FilterParametersModelGrain"},
                                         SwitchOnCase{nullptr, "realGrainWidget", "Intensity_Slider",
                                                      "FilterParametersModelRealGrain"},
                                         SwitchOnCase{"vignetteSwitch", "vignetteSlidersWidget", "Amount_Slider",
                                                      "FilterParametersModelToning"}),
                         [](const testing::TestParamInfo<SwitchOnCase>& info) {
                             // The list name becomes part of the test name, so it must be unique
                             // among the cases and hold only letters, digits and underscores. A
                             // second slider of the same list would need another naming.
                             return std::string(info.param.list);
                         });

} // namespace
} // namespace fixededitors_test
