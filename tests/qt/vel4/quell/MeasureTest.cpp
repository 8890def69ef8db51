// The noise measurement on generated noisy photographs through the real
// engine, the prompt-state table, and the drawing and editing of the
// measurement rectangles.
#include "MeasureFixture.h"

#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>

#include <orvengine/Testing.h>

#include <QSignalSpy>
#include <array>
#include <chrono>

namespace quell_test {
namespace {

using H = ui::DecorationHandlerTypeClass;
using Select = ui::controlPoint::LocalAdjustmentSelectTypeClass;
using corrections_test::runUntil;

// Adds teardown and a coordinate helper to the shared fixture. The tests below mix two coordinate
// systems: addNoiseRectAt and the stored rectangles are normalized to the image, while
// dragNewNoiseRect and moveHandler take preview points.
class MeasureTest : public MeasureFixture {
protected:
    ~MeasureTest() override
    {
        // This body runs before the base fixture is torn down, so open popups are closed and the
        // engine is reset while the inherited members still exist.
        testsupport::closeAllPopups();
        Orv::testing::engine::Reset();
    }
    // Goes through the navigator, so the result depends on the current zoom and pan. Map a point
    // again after the view changes instead of keeping an old result.
    QPointF preview(QPointF normalized) const { return navigator->mapNormalizedToPreview(normalized); }
};

// Compares width and height rather than the far corner, so a rectangle dragged backwards is
// checked with its negative sides. The tolerance covers the rounding of a round trip through
// preview coordinates.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6) << what;
}

// Higher ISO speeds give noisier photographs: the automatic measurement's
// luminance noise grows with them, and the engine's measured areas come back
// as the rectangles.
TEST_F(MeasureTest, AutomaticMeasurementFollowsTheIsoSpeed)
{
    std::vector<double> noise;
    // The speeds are a factor of four apart, which leaves a clear gap between the measured noise
    // levels that are compared after the loop.
    for (const int iso : {200, 800, 3200}) {
        ASSERT_TRUE(openPhoto(iso));
        measure->measureNoise();
        EXPECT_EQ(record().parameters.GetValueForKey("QuellMeasureMethod").AsString(), "Automatic");
        ASSERT_TRUE(waitForMeasurement()) << iso;
        EXPECT_EQ(measure->promptState(), PromptState::AUTOMATIC);
        // Fatal, because the containment loop that follows would pass without checking anything on
        // an empty list.
        ASSERT_FALSE(rects().empty()) << iso;
        for (const QRectF& r : rects())
            EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(r)) << iso;
        const Orv::Dictionary parameters = measure->getNoiseParameters();
        EXPECT_EQ(parameters.GetValueForKey("QuellMeasureMethod").AsString(), "Automatic");
        // The parameters must carry the very bytes stored in the record, while the rectangles are
        // left out because this method is automatic.
        EXPECT_EQ(parameters.GetValueForKey("QuellProfileBinaryData").AsByteArray().Data(), record().noiseData);
        EXPECT_FALSE(parameters.GetValueForKey("QuellMeasureManualRectangles").IsValid());
        noise.push_back(lumaNoise(record().noiseData));
        EXPECT_GT(noise.back(), 0.0) << iso;
    }
    // Indexes 0 to 2 exist here: a fatal failure in the loop leaves the test before this point,
    // and each completed pass pushes one value.
    EXPECT_LT(noise[0], noise[1]);
    EXPECT_LT(noise[1], noise[2]);
}

// A drawn rectangle measured by hand, moved, and restored as measured.
TEST_F(MeasureTest, ManualMeasurementMoveAndRestore)
{
    ASSERT_TRUE(openPhoto(1600));
    // Index 1 of the method model is the manual method, index 0 the automatic one. The later check
    // of selectedIndex relies on the same numbering.
    measure->setAutoMeasureMode(1);
    measure->addNoiseRectAt({0.1, 0.1});
    // Nothing has been measured yet, so a new rectangle leads to the modified form of the empty
    // state and not to MEASURED_MODIFIED.
    EXPECT_EQ(measure->promptState(), PromptState::EMPTY_MODIFIED);
    // The drag sets the corner opposite the pressed one: 0.3 - 0.1 gives the width 0.2 and 0.35 -
    // 0.1 the height 0.25.
    measure->dragNewNoiseRect(preview({0.3, 0.35}));
    measure->finishNewNoiseRect();
    ASSERT_EQ(rects().size(), 1u);
    expectRect(rects()[0], {0.1, 0.1, 0.2, 0.25}, "drawn");

    measure->measureNoise();
    ASSERT_TRUE(waitForMeasurement());
    EXPECT_EQ(measure->promptState(), PromptState::MANUAL);
    EXPECT_GT(lumaNoise(record().noiseData), 0.0);
    // A manual measurement reads the drawn rectangle and leaves it alone, whereas the automatic
    // one fills in areas of its own.
    expectRect(rects()[0], {0.1, 0.1, 0.2, 0.25}, "kept as drawn");

    // Moved by a tenth of the width: the parameters carry the moved one.
    measure->setAutoMeasureMode(0);
    // CENTER takes a displacement, not a position. Subtracting two mapped points cancels the
    // preview's origin and leaves 0.1 of the image width, so x goes from 0.1 to 0.2.
    measure->moveHandler(0, H::CENTER, preview({0.2, 0.1}) - preview({0.1, 0.1}));
    EXPECT_EQ(measure->promptState(), PromptState::MEASURED_MODIFIED);
    // The mode was set to 0 just before the move, so an index of 1 shows that the edit itself
    // switched the method to manual.
    EXPECT_EQ(measure->measureMethodModel().selectedIndex(), 1);
    const Orv::Dictionary parameters = measure->getNoiseParameters();
    EXPECT_EQ(parameters.GetValueForKey("QuellMeasureMethod").AsString(), "Manual");
    const Orv::ValueArray sent = parameters.GetValueForKey("QuellMeasureManualRectangles").AsValueArray();
    // Fatal, since the next line reads element 0.
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_NEAR(sent.GetValueAtIndex(0).AsDictionary().GetValueForKey("x").AsDouble(), 0.2, 1e-6);

    // Restoring undoes the move as well as the state: x returns from 0.2 to 0.1, and the state is
    // again the one the measurement had left.
    measure->restoreNoiseProfile();
    EXPECT_EQ(measure->promptState(), PromptState::MANUAL);
    expectRect(rects()[0], {0.1, 0.1, 0.2, 0.25}, "restored");
}

// Every state against every event that may change it.
TEST_F(MeasureTest, PromptStateTable)
{
    showImage({1000, 800});
    const std::array<PromptState, 8> states = {
        PromptState::EMPTY,  PromptState::EMPTY_MODIFIED, PromptState::AUTOMATIC, PromptState::MANUAL,
        PromptState::MEASURED_MODIFIED, PromptState::FILE, PromptState::LAST_USED, PromptState::BYTE};
    // MEASURED_MODIFIED is deliberately outside this group, as are the two empty states: an edit
    // moves a measured state to MEASURED_MODIFIED once, and further edits leave it there.
    const auto measured = [](PromptState s) {
        return s == PromptState::AUTOMATIC || s == PromptState::MANUAL || s == PromptState::FILE ||
               s == PromptState::LAST_USED || s == PromptState::BYTE;
    };
    // One row of the table: run triggers the event on the controller, and after maps the starting
    // state to the expected one.
    struct Event {
        const char* name;
        std::function<void(NoiseMeasureController&)> run;
        std::function<PromptState(PromptState)> after;
        bool switchesToManual; // from a measured state
    };
    const auto unchanged = [](PromptState s) { return s; };
    // Holds measured by reference, which is fine because both lambdas live until the end of the
    // test.
    const auto modifiedWhenMeasured = [&](PromptState s) { return measured(s) ? PromptState::MEASURED_MODIFIED : s; };
    // Adding differs from the other edits in two ways: it turns EMPTY into EMPTY_MODIFIED, where
    // drag, move and remove leave EMPTY alone, and it does not switch the method to manual.
    const std::vector<Event> events = {
        {"add", [](auto& c) { c.addNoiseRectAt({0.5, 0.5}); },
         [](PromptState s) {
             return s == PromptState::EMPTY || s == PromptState::EMPTY_MODIFIED ? PromptState::EMPTY_MODIFIED
                                                                                : PromptState::MEASURED_MODIFIED;
         },
         false},
        {"drag", [&](auto& c) { c.dragNewNoiseRect(preview({0.4, 0.4})); }, modifiedWhenMeasured, true},
        {"move", [&](auto& c) { c.moveHandler(0, H::TOPLEFT, preview({0.1, 0.1})); }, modifiedWhenMeasured, true},
        {"remove",
         [](auto& c) {
             // Removal needs a selection, otherwise no question is asked and there is no popup to
             // answer. Button 0 is the one that confirms.
             c.selectRect(0, true, Select::SimpleSelect);
             c.removeSelectedNoiseRects();
             testsupport::answerPopup(0);
         },
         modifiedWhenMeasured, true},
        {"finish", [](auto& c) { c.finishNewNoiseRect(); }, unchanged, false},
        {"normalize", [](auto& c) { c.normalizeRect(0); }, unchanged, false},
        {"select", [](auto& c) { c.selectRect(0, true, Select::AddSelect); }, unchanged, false},
        {"update", [](auto& c) { c.updateRectsUIInfo(); }, unchanged, false},
        {"reset", [](auto& c) { c.reset(); }, [](PromptState) { return PromptState::EMPTY; }, false},
    };
    for (const Event& event : events) {
        for (const PromptState state : states) {
            // A fresh record for each of the 72 pairs of event and state, so that no pair inherits
            // rectangles or a state from the one before.
            auto info = std::make_shared<ImageNoiseInfo>();
            info->promptState = state;
            measure->setImageNoiseInfo(info);
            // One rectangle of 100 x 80 pixels, well inside the side limits, gives row 0 to the
            // events that address it. The drag works on it too, without a preceding add.
            setRects({{0.2, 0.2, 0.1, 0.1}});
            // Starts from the automatic index, so that a switch to manual becomes visible as 1.
            measure->setAutoMeasureMode(0);
            // Created after the setup, so that signals caused by installing the record and its
            // rectangle are not counted.
            QSignalSpy changed(measure.get(), &NoiseMeasureController::promptStateChanged);
            event.run(*measure);
            const PromptState expected = event.after(state);
            EXPECT_EQ(measure->promptState(), expected) << event.name << " from " << static_cast<int>(state);
            // The signal must come once for a real change and not at all otherwise: "reset" from
            // BYTE counts 1, "reset" from EMPTY counts 0.
            EXPECT_EQ(changed.count(), expected == state ? 0 : 1) << event.name << " from " << static_cast<int>(state);
            // For example, "move" from AUTOMATIC ends at index 1, while "move" from EMPTY or
            // MEASURED_MODIFIED stays at 0.
            EXPECT_EQ(measure->measureMethodModel().selectedIndex(), event.switchesToManual && measured(state) ? 1 : 0)
                << event.name << " from " << static_cast<int>(state);
        }
    }
}

TEST_F(MeasureTest, ActiveFilterReadsMeasureUntilSomethingIsMeasured)
{
    ASSERT_TRUE(openPhoto(800));
    // The request for REDUCE is remembered although the getter reads MEASURE for now. It surfaces
    // after the measurement without being set again.
    measure->setActiveFilter(NoiseMeasureController::QuellActiveFilter::REDUCE);
    measure->addNoiseRectAt({0.5, 0.5});
    // Created after setActiveFilter, so the count covers what happens from here on and not the
    // request itself.
    QSignalSpy filter(measure.get(), &NoiseMeasureController::activeFilterChanged);
    EXPECT_EQ(measure->activeFilter(), NoiseMeasureController::QuellActiveFilter::MEASURE);
    EXPECT_TRUE(measure->noiseRectanglesVisible());
    measure->setAutoMeasureMode(0);
    measure->measureNoise();
    ASSERT_TRUE(waitForMeasurement());
    EXPECT_EQ(measure->activeFilter(), NoiseMeasureController::QuellActiveFilter::REDUCE);
    EXPECT_FALSE(measure->noiseRectanglesVisible());
    // The change the views read is announced with the state that caused it.
    EXPECT_GE(filter.count(), 1);
}

TEST_F(MeasureTest, NoRecordYet)
{
    // Installed before the first call, because the messages checked below are logged while the
    // controller handles the missing record.
    testsupport::QtMessageCapture messages;
    measure->setImageNoiseInfo(nullptr);
    EXPECT_EQ(measure->promptState(), PromptState::EMPTY);
    EXPECT_EQ(measure->noiseRectanglesModel(), nullptr);
    EXPECT_TRUE(measure->appliedProfileName().isEmpty());
    // None of these four calls may touch the null record. They are made in a row, and the messages
    // are looked up together afterwards.
    measure->measureNoise();
    measure->restoreNoiseProfile();
    measure->updateRectsUIInfo();
    measure->reset();
    EXPECT_TRUE(messages.contains(QtInfoMsg, "Current measurements inaccessible"));
    EXPECT_TRUE(messages.contains(QtInfoMsg, "Previous corrections get lost. Nothing to restore"));
    EXPECT_TRUE(messages.contains(QtInfoMsg, "Nothing to update!"));
    // Comparing the whole key list also proves that no profile data and no rectangles are sent.
    EXPECT_EQ(measure->getNoiseParameters().GetKeys(), std::vector<std::string>{"QuellMeasureMethod"});
}

TEST_F(MeasureTest, ParametersAfterResetAndRestore)
{
    showImage({1000, 800});
    // Never measured: only the method.
    measure->reset();
    EXPECT_EQ(measure->getNoiseParameters().GetValueForKey("QuellMeasureMethod").AsString(), "Skip");
    EXPECT_EQ(measure->getNoiseParameters().Count(), 1u);

    // Written straight into the record to get data without a measurement. The three bytes are no
    // real profile, which does not matter as they are merely handed on.
    record().noiseData = {1, 2, 3};
    setRects({{0.1, 0.1, 0.1, 0.1}});
    measure->reset();
    // After a reset the method is "Skip" and the rectangles are gone, but the noise data stays and
    // is still sent.
    const Orv::Dictionary parameters = measure->getNoiseParameters();
    EXPECT_EQ(parameters.GetValueForKey("QuellMeasureMethod").AsString(), "Skip");
    EXPECT_EQ(parameters.GetValueForKey("QuellProfileBinaryData").AsByteArray().Data(),
              (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(rects().empty());

    // "Skip" without a profile file: the data as it is, no rectangles.
    setRects({{0.1, 0.1, 0.1, 0.1}});
    measure->restoreNoiseProfile();
    EXPECT_EQ(measure->promptState(), PromptState::BYTE);
    EXPECT_TRUE(rects().empty());
}

// The rectangles' sizes stay between 25 and 255 image pixels while dragged.
TEST_F(MeasureTest, DrawingKeepsTheSideLimits)
{
    // The size fixes the numbers below: 25 pixels are 0.025 of the width and 0.03125 of the
    // height, 255 pixels are 0.255 and 0.31875.
    showImage({1000, 800});

    // A press and release at the right edge: a 25-pixel square inside the image.
    measure->addNoiseRectAt({0.999, 0.5});
    expectRect(rects()[0], {0.975, 0.5, 0, 0}, "pressed");
    // Releasing without a drag gives the empty rectangle its minimum size.
    measure->finishNewNoiseRect();
    expectRect(rects()[0], {0.975, 0.5, 0.025, 0.03125}, "released");

    // 600 pixels away the side stops at 255; back across the corner it keeps 25.
    measure->addNoiseRectAt({0.1, 0.1});
    measure->dragNewNoiseRect(preview({0.7, 0.85}));
    expectRect(rects()[1], {0.1, 0.1, 0.255, 0.31875}, "dragged far");
    // The pointer is 10 pixels left of and 8 above the fixed corner, which is below the minimum,
    // so both sides become 25 pixels with a negative sign. The sign records the direction until
    // the rectangle is finished.
    measure->dragNewNoiseRect(preview({0.09, 0.09}));
    expectRect(rects()[1], {0.1, 0.1, -0.025, -0.03125}, "dragged across");
    // Adding a rectangle selects it and drops the earlier selection.
    EXPECT_TRUE(measure->imageNoiseInfo()->model->at(1).selected);
    EXPECT_FALSE(measure->imageNoiseInfo()->model->at(0).selected);
    // Finishing turns the negative sides positive by moving the origin: 0.1 - 0.025 = 0.075 and
    // 0.1 - 0.03125 = 0.06875.
    measure->finishNewNoiseRect();
    expectRect(rects()[1], {0.075, 0.06875, 0.025, 0.03125}, "normalized");

    struct Case {
        const char* name;
        QRectF start;
        H::HandlerType handle;
        QPointF point; // normalized; for CENTER the displacement
        QRectF expected;
    };
    // The side opposite the handle stays put. For the left edge that is 0.3: pulling to 0.29 would
    // leave 10 pixels, so the edge stops at 0.275. For the corner it is 0.6, giving 0.6 - 0.255 =
    // 0.345 and 0.6 - 0.31875 = 0.28125. A whole move keeps the size and stops at the image
    // border: 0.05 - 0.15 becomes 0, and 0.8 + 0.2 becomes 0.9.
    const std::vector<Case> cases = {
        // An edge limits its own side only: the height stays at 400 pixels.
        {"left edge", {0.2, 0.2, 0.1, 0.5}, H::LEFT, {0.25, 0.3}, {0.25, 0.2, 0.05, 0.5}},
        {"left edge too close", {0.2, 0.2, 0.1, 0.5}, H::LEFT, {0.29, 0.3}, {0.275, 0.2, 0.025, 0.5}},
        {"top-left corner too far", {0.5, 0.5, 0.1, 0.1}, H::TOPLEFT, {0.0, 0.0}, {0.345, 0.28125, 0.255, 0.31875}},
        {"bottom edge", {0.5, 0.5, 0.1, 0.1}, H::BOTTOM, {0.0, 0.51}, {0.5, 0.5, 0.1, 0.03125}},
        {"moved out on the left", {0.05, 0.2, 0.1, 0.1}, H::CENTER, {-0.15, 0.0}, {0.0, 0.2, 0.1, 0.1}},
        {"moved out at the bottom", {0.5, 0.8, 0.1, 0.1}, H::CENTER, {0.0, 0.2}, {0.5, 0.9, 0.1, 0.1}},
    };
    for (const Case& c : cases) {
        setRects({c.start});
        // Edge and corner handles take the pointer's position, CENTER takes a displacement.
        // Subtracting the mapped origin turns the normalized offset into one.
        const QPointF point = c.handle == H::CENTER ? preview(c.point) - preview({0, 0}) : preview(c.point);
        measure->moveHandler(0, c.handle, point);
        expectRect(rects()[0], c.expected, c.name);
    }
}

TEST_F(MeasureTest, SelectionRemovalAndParameters)
{
    showImage({1000, 800});
    // The third rectangle reaches to 1.1 on purpose, so its width must be sent as 1 - 0.9 = 0.1.
    setRects({{0.1, 0.1, 0.1, 0.1}, {0.5, 0.5, 0.1, 0.1}, {0.9, 0.2, 0.2, 0.1}});
    auto& model = *measure->imageNoiseInfo()->model;

    // Clipped to the image.
    const Orv::ValueArray sent = measure->rectsToValueArray();
    ASSERT_EQ(sent.Count(), 3u);
    EXPECT_NEAR(sent.GetValueAtIndex(2).AsDictionary().GetValueForKey("x").AsDouble(), 0.9, 1e-9);
    EXPECT_NEAR(sent.GetValueAtIndex(2).AsDictionary().GetValueForKey("width").AsDouble(), 0.1, 1e-9);

    // Nothing selected: no question.
    measure->removeSelectedNoiseRects();
    EXPECT_EQ(testsupport::shownPopup(), nullptr);

    // Both selection areas overlap their rectangle in part: the first covers 0.05 to 0.15 of a
    // rectangle from 0.1 to 0.2. Touching is enough, full enclosure is not needed.
    const QRect aroundFirst = QRectF(preview({0.05, 0.05}), preview({0.15, 0.15})).toRect();
    const QRect aroundSecond = QRectF(preview({0.55, 0.55}), preview({0.7, 0.7})).toRect();
    // The flag decides between replacing the selection and adding to it, which is why the later
    // call with false drops row 0 again.
    measure->selectElementsByRect(aroundFirst, false);
    measure->selectElementsByRect(aroundSecond, true);
    EXPECT_TRUE(model.at(0).selected);
    EXPECT_TRUE(model.at(1).selected);
    measure->selectElementsByRect(aroundSecond, false);
    EXPECT_FALSE(model.at(0).selected);
    EXPECT_TRUE(model.at(1).selected);
    measure->selectRect(2, true, Select::AddSelect);
    // SimpleSelect clears the other rows, so row 2, added one line earlier, loses its selection.
    measure->selectRect(0, true, Select::SimpleSelect);
    EXPECT_FALSE(model.at(2).selected);

    // Asked first; "Cancel" keeps them, "Delete now" removes each on its own.
    measure->selectRect(2, true, Select::AddSelect);
    measure->removeSelectedNoiseRects();
    ui::velControls::PopupContent* question = testsupport::shownPopup();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Do you really want to delete selected Measurement Rectangle(s)?");
    EXPECT_EQ(testsupport::buttonTexts(*question), (QStringList{"Delete now", "Cancel"}));
    testsupport::answerPopup(1);
    EXPECT_EQ(model.rowCount(), 3);
    // Rows 0 and 2 are selected and not adjacent, so two separate removals are expected. The row
    // numbers shift after the first one, and the middle rectangle must be the survivor.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    measure->removeSelectedNoiseRects();
    testsupport::answerPopup(0);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(removed.count(), 2);
    expectRect(rects()[0], {0.5, 0.5, 0.1, 0.1}, "kept");

    // An empty model announces no change of selection.
    setRects({});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.deselectAll();
    EXPECT_EQ(changed.count(), 0);
}

// The preview rectangles follow the view; rows whose frame did not move are not announced.
TEST_F(MeasureTest, PreviewRectanglesFollowTheZoom)
{
    showImage({1000, 800});
    setRects({{0.1, 0.1, 0.1, 0.1}});
    auto& model = *measure->imageNoiseInfo()->model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Nothing about the view has changed yet, so this update must compute the same frames and stay
    // silent.
    navigator->updateSelectedImage(false);
    EXPECT_EQ(changed.count(), 0);
    // The new view size and zoom take effect first. The navigator's update afterwards brings the
    // rows in line with them.
    zoom->recalculate({500, 400});
    zoom->reapplyZoom();
    navigator->updateSelectedImage(false);
    EXPECT_GE(changed.count(), 1);
    // The expected width is mapped through the navigator after the zoom, so the test holds no
    // fixed preview size.
    EXPECT_NEAR(model.data(model.index(0), ui::quell::NoiseMeasureModel::RectWidthRole).toDouble(),
                preview({0.2, 0}).x() - preview({0.1, 0}).x(), 1e-6);
}

// Indexes that the views pass are checked: a row left over from a longer list changes nothing.
TEST_F(MeasureTest, StaleRowIndexesAreIgnored)
{
    showImage({1000, 800});
    setRects({{0.1, 0.1, 0.1, 0.1}});
    testsupport::QtMessageCapture messages;
    // With a single rectangle only index 0 is valid. The three controller calls are given 3, and
    // the model is then addressed directly with 5, as it can be reached without the controller.
    measure->moveHandler(3, H::TOPLEFT, preview({0.0, 0.0}));
    measure->normalizeRect(3);
    measure->selectRect(3, true, Select::SimpleSelect);
    measure->imageNoiseInfo()->model->selectRect(5, true);
    ASSERT_EQ(rects().size(), 1u);
    expectRect(rects()[0], {0.1, 0.1, 0.1, 0.1}, "untouched");
    EXPECT_FALSE(measure->imageNoiseInfo()->model->at(0).selected);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "moveHandler: no measurement rectangle 3 of 1"));
}

// A result that arrives after another image became active belongs to no
// image shown: it is dropped, and neither record takes it.
TEST_F(MeasureTest, ResultForAnotherImageIsDropped)
{
    ASSERT_TRUE(openPhoto(800));
    // Two stacks are needed so that the active image can change while the engine is still working.
    history->createStacks(2);
    const auto first = measure->imageNoiseInfo();
    testsupport::QtMessageCapture messages;
    // Holds the answer back long enough for the stack to change first.
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(300));
    measure->measureNoise();
    history->setActiveStack(1);
    const auto second = measure->imageNoiseInfo();
    // If both stacks shared a record, the remaining checks would say nothing about where a result
    // went.
    ASSERT_NE(first, second);
    // Waits for either outcome. A result that wrongly lands in the second record ends the wait at
    // once, and the checks below then fail.
    ASSERT_TRUE(runUntil([&] {
        return messages.contains(QtInfoMsg, "Noise estimation dropped") || !second->noiseData.empty();
    }));
    EXPECT_TRUE(second->noiseData.empty());
    EXPECT_EQ(second->promptState, PromptState::EMPTY);
    EXPECT_TRUE(first->noiseData.empty());
    EXPECT_EQ(first->promptState, PromptState::EMPTY);
}

// The engine may answer after the controller is gone.
TEST_F(MeasureTest, ResultAfterTheControllerIsGoneIsDropped)
{
    ASSERT_TRUE(openPhoto(800));
    testsupport::QtMessageCapture messages;
    // The delay lets the controller be destroyed before the engine answers.
    Orv::testing::engine::SetRenderDelay(std::chrono::milliseconds(300));
    measure->measureNoise();
    measure.reset();
    // The log message is the one trace left to observe, since there is no controller to ask any
    // more.
    EXPECT_TRUE(runUntil([&] { return messages.contains(QtInfoMsg, "its controller is gone"); }));
}

} // namespace
} // namespace quell_test
