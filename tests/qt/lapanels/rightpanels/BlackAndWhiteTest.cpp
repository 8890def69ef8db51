// The black-and-white panel's sections over the real correction controller:
// each header box switches its model and follows it, each reset is one
// history step that gives the render its unedited pixels back, and a slider
// drag in a switched-off section is one step that switches it on.
#include "PanelsFixture.h"

#include <testsupport/QuickItems.h>

#include <QTest>
#include <utility>
#include <vector>

namespace lapanels_test {
namespace {

using App = ui::common::ApplicationConfiguration;

// One value for one row of a named model. The same entry is written before a reset, compared with
// the default after it and expected again after the undo, so its value has to differ from the
// row's default for those checks to mean anything.
struct Edit {
    const char* model;
    int row;
    double value;
};

// Ties a header's object name to the model that tells whether the section is on and to the rows
// its reset must restore. The edits may lie in a second model: film types reads its switch from
// the grain model, yet its reset also takes back row 0 of the sensitivity model.
struct Section {
    const char* header;
    // The model whose enable key the header's box shows.
    const char* model;
    // Rows of the section's models that its reset takes back.
    std::vector<Edit> edits;
};

// Both tests that walk this table work in one open panel, so a section has to be left as it was
// found before the next one starts. The control points are missing here because their state comes
// from the controller and not from a model's enable key.
const std::vector<Section> kSections{
    {"globalAdjustmentsSwitch",
     "FilterParametersModelGlobalAdj",
     {{"FilterParametersModelGlobalAdj", 0, 60}, {"FilterParametersModelGlobalAdj", 5, 40}}},
    {"orvNebuliftPlusSwitch", "FilterParametersModelHaze", {{"FilterParametersModelHaze", 0, 70}}},
    {"colorFilterSwitch",
     "FilterParametersModelColorFilterM",
     {{"FilterParametersModelColorFilterM", 0, 120}, {"FilterParametersModelColorFilterM", 1, 150}}},
    {"filmTypesSwitch",
     "FilterParametersModelGrain",
     {{"FilterParametersModelGrain", 1, 50}, {"FilterParametersModelSensitivity", 0, 80}}},
    {"realGrainSwitch",
     "FilterParametersModelRealGrain",
     {{"FilterParametersModelRealGrain", 0, 180}, {"FilterParametersModelRealGrain", 1, 6}}},
    {"finishingAdjustmentsSwitch",
     "FilterParametersModelToning",
     {{"FilterParametersModelToning", 0, 70}, {"FilterParametersModelVignette", 0, -60}}},
};

class BlackAndWhiteTest : public PanelsFixture {
protected:
    BlackAndWhiteTest() : PanelsFixture(App::DuvuroLumo) {}
    // A fatal failure inside openPanel returns from openPanel alone; the macro makes SetUp fail
    // with it, and the test body is then not run.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openPanel()); }

    QQuickItem* box(const char* header) const { return partOf(header, "commonSectionEffectToggle"); }
    // A click flips the box, so it is sent only when the section is off; on a section already on
    // it would do the opposite. The wait then holds at once for a section that was on.
    void switchOn(const Section& section)
    {
        if (!enabled(section.model))
            ASSERT_NO_FATAL_FAILURE(clickPart(section.header, "commonSectionEffectToggle"));
        ASSERT_TRUE(waitFor([&] { return enabled(section.model); }));
    }
    int selectedGrainType() const
    {
        return contextObject("FilterParametersModelGrainType")->property("selectedIndex").toInt();
    }
};

TEST_F(BlackAndWhiteTest, EachHeaderBoxSwitchesItsModelAndFollowsIt)
{
    // Pairs a header with a function that reads its state, so that one loop can serve the
    // model-backed sections and the control points alike.
    std::vector<std::pair<const char*, std::function<bool()>>> rows;
    for (const Section& section : kSections)
        rows.emplace_back(section.header, [this, model = section.model] { return enabled(model); });
    // The control points have no row in kSections, so their state is read from the correction
    // controller.
    rows.emplace_back("controlPointsSwitch", [this] { return corrections->localParametersEnabled(); });

    for (const auto& [header, state] : rows) {
        SCOPED_TRACE(header);
        // The start state is read, not assumed, because some sections start on and others off.
        // With a start of false, the first click must give true in both model and box, and the
        // second false again.
        const bool before = state();
        ASSERT_EQ(box(header)->property("checked").toBool(), before);
        const qsizetype stepsBefore = steps().size();
        ASSERT_NO_FATAL_FAILURE(clickPart(header, "commonSectionEffectToggle"));
        ASSERT_TRUE(waitFor([&] { return state() != before; }));
        EXPECT_EQ(box(header)->property("checked").toBool(), !before) << "the box shows the new state";
        // The history count is checked for the model-backed sections; for the control points the
        // loop checks state and box alone.
        if (QByteArray(header) != "controlPointsSwitch")
            EXPECT_EQ(steps().size(), stepsBefore + 1) << steps().join(", ").toStdString();
        // The second click proves the way back and also hands the panel to the next header in the
        // state this one found.
        ASSERT_NO_FATAL_FAILURE(clickPart(header, "commonSectionEffectToggle"));
        ASSERT_TRUE(waitFor([&] { return state() == before; }));
        EXPECT_EQ(box(header)->property("checked").toBool(), before);
    }
}

TEST_F(BlackAndWhiteTest, EachResetIsOneStepThatGivesTheUneditedPixelsBack)
{
    for (const Section& section : kSections) {
        SCOPED_TRACE(section.header);
        // A section switched on at its defaults renders other pixels than
        // one switched off: only the first start's render is known here.
        const bool startsOn = enabled(section.model);
        // Comes before the steps are counted, so the step made by switching on does not add to the
        // reset's.
        ASSERT_NO_FATAL_FAILURE(switchOn(section));
        // Taken before the grain type is changed below, as the type the reset has to bring back.
        const int grainType = selectedGrainType();
        // An edit is a step of its own. Film types therefore makes two steps here, while its reset
        // must add one and a single undo must bring both values back.
        for (const Edit& change : section.edits)
            edit(change.model, change.row, change.value);
        // Picks a type that surely differs from the present one: 0 becomes 1, and any other
        // becomes 0. The type is a string parameter, so it goes to the controller directly and not
        // through edit, which sets a numeric row.
        if (QByteArray(section.header) == "realGrainSwitch")
            corrections->applyStringModelParameters(grainType == 0 ? 1 : 0, QStringLiteral("GrainType"),
                                                    ui::history::HistoryCommandController::GRAIN_TYPE);
        // Waiting for the edited picture has a second use: without it, the later wait for the
        // original could be met by the old picture still on show.
        EXPECT_TRUE(renderLeaves(original)) << "the edits change the render";

        const qsizetype stepsBefore = steps().size();
        ASSERT_NO_FATAL_FAILURE(clickPart(section.header, "resetButton"));
        EXPECT_EQ(steps().size(), stepsBefore + 1) << steps().join(", ").toStdString();
        for (const Edit& change : section.edits)
            EXPECT_EQ(value(change.model, change.row), defaultValue(change.model, change.row))
                << change.model << " row " << change.row;
        EXPECT_EQ(selectedGrainType(), grainType);
        EXPECT_TRUE(enabled(section.model)) << "a reset keeps the section switched on";
        // For a section that started off, the reset leaves it on at its defaults, which is not the
        // original picture. Its comparison has to wait until the box is switched off again below.
        if (startsOn)
            EXPECT_TRUE(renderBecomes(original)) << "the render is the unedited one again";

        // The one step takes back every edit of the section.
        history().undo();
        for (const Edit& change : section.edits)
            EXPECT_EQ(value(change.model, change.row), change.value) << change.model << " row " << change.row;
        // Puts the reset back in force; otherwise the edits restored by the undo would carry over
        // into the next section's render.
        history().redo();
        if (!startsOn) {
            ASSERT_NO_FATAL_FAILURE(clickPart(section.header, "commonSectionEffectToggle"));
            ASSERT_TRUE(waitFor([&] { return !enabled(section.model); }));
        }
        ASSERT_TRUE(renderBecomes(original)) << "the next section starts from the first render";
    }
}

TEST_F(BlackAndWhiteTest, ColorFilterResetSelectsTheFirstPresetButton)
{
    ASSERT_NO_FATAL_FAILURE(toggle("colorFilterSwitch"));
    QQuickItem* filter = item("colorFilterWidget");
    // Waits for the whole panel to finish opening, since a section still growing would move the
    // button between finding and clicking it.
    ASSERT_TRUE(waitFor([&] { return filter && filter->isVisible() && sectionsOpened(panel()); }));
    auto* presets = qobject_cast<QAbstractItemModel*>(contextObject("FilterParametersModelColorFilterPresets"));
    ASSERT_NE(presets, nullptr);
    // Row 2 is read next, which needs at least three rows.
    ASSERT_GT(presets->rowCount(), 2);
    // Counting from 0, row 2 is the third preset. Its button's object name is the preset's engine
    // key followed by "Button".
    const QString second = presets->index(2, 0).data(presets->roleNames().key("engineKey")).toString();
    QQuickItem* button = item(second + "Button");
    ASSERT_NE(button, nullptr) << second.toStdString();
    ASSERT_NO_FATAL_FAILURE(bringIntoView(button));
    ASSERT_NO_FATAL_FAILURE(click(button));
    // The index has to reach 2 first; only then does 0 after the reset show that the reset moved
    // the selection.
    ASSERT_TRUE(waitFor([&] { return filter->property("currentIndex").toInt() == 2; }));

    ASSERT_NO_FATAL_FAILURE(clickPart("colorFilterSwitch", "resetButton"));
    EXPECT_EQ(filter->property("currentIndex").toInt(), 0);
}

TEST_F(BlackAndWhiteTest, ADragInASwitchedOffSectionIsOneStepThatSwitchesItOn)
{
    // The next click flips the box, so the section must be on for it to end up off.
    ASSERT_TRUE(enabled("FilterParametersModelGlobalAdj"));
    ASSERT_NO_FATAL_FAILURE(clickPart("globalAdjustmentsSwitch", "commonSectionEffectToggle"));
    ASSERT_TRUE(waitFor([&] { return !enabled("FilterParametersModelGlobalAdj"); }));
    QQuickItem* row = item("globalAdjustmentsSliderglobalBrightness");
    ASSERT_NE(row, nullptr) << "the slider is named after the list and its parameter";
    QQuickItem* slider = testsupport::firstBelow(row, [](QQuickItem* i) { return i->objectName() == "Brightness_Slider"; });
    ASSERT_NE(slider, nullptr);
    auto* handle = slider->property("handle").value<QQuickItem*>();
    ASSERT_NE(handle, nullptr);
    ASSERT_NO_FATAL_FAILURE(bringIntoView(row));
    // The drag starts from the handle's centre, so the handle must have stopped moving after the
    // scroll before that point is taken.
    ASSERT_TRUE(settled(handle));

    // Counted after the section was switched off, so that step stays out of the sum.
    const qsizetype stepsBefore = steps().size();
    const QPointF from = centreOf(handle);
    drag(from, from + QPointF(40, 0));
    // First waits for any new step, then asks for exactly one: the value change and the switching
    // on must share it, not follow each other as two.
    ASSERT_TRUE(waitFor([&] { return steps().size() > stepsBefore; }));
    EXPECT_EQ(steps().size(), stepsBefore + 1) << steps().join(", ").toStdString();
    EXPECT_GT(value("FilterParametersModelGlobalAdj", 0), 0);
    EXPECT_TRUE(enabled("FilterParametersModelGlobalAdj")) << "the drag switched the section on";
    EXPECT_TRUE(box("globalAdjustmentsSwitch")->property("checked").toBool());
}

TEST_F(BlackAndWhiteTest, TheHistogramSectionShowsTheLuminanceZonesAboveTheLuminanceHistogram)
{
    QQuickItem* zones = item("luminanceClippingPanel");
    QQuickItem* histogram = item("histogramWidget");
    ASSERT_TRUE(zones && histogram);
    EXPECT_TRUE(item("histogramAccordion")->isAncestorOf(zones));
    EXPECT_TRUE(item("histogramAccordion")->isAncestorOf(histogram));
    // The two items may have different parents, so their tops are compared in scene coordinates,
    // where a smaller y lies higher.
    EXPECT_LT(zones->mapToScene({0, 0}).y(), histogram->mapToScene({0, 0}).y());
    EXPECT_EQ(histogram->property("histogramDefaultChannel").toInt(), 4) << "the luminance channel";
}

} // namespace
} // namespace lapanels_test
