/*
 * Checks how the controller's opacity, display mode and colour ranges react to user steps, and
 * which of their values appear in the corrections for the engine and in those to be stored. Tests
 * change state through the fixture's helpers or the sub-controllers, then read it back through the
 * model or the corrections. Where rendering matters, they fire the manual timer themselves and run
 * the event loop until another preview arrives.
 */
#include "SharpControllerFixture.h"

#include "filter/VelCorrectionStringModel.h"
#include "filter/colorRanges/ColorRangesController.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>
#include <vector>

namespace veradoreza_test {

namespace {

using Controller = VelCorrectionController;
using ui::controlPoint::Type;
using Modes = ui::pre_sharp::DisplayModeController;

// Runs the event loop in slices of up to 10 ms for at most 60 seconds. The condition is evaluated
// once more at the end, so one that comes true in the last slice still counts.
bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

// The using declarations make the fixture's protected helpers public. The steps in the table reach
// them through an OpacityRule reference, and a test class derived from OpacityRule may not use
// protected members through a reference to its base.
class OpacityRule : public SharpControllerTest {
public:
    // A point of either controller: the classic one has round points, the
    // new one elliptical points and no neutral kind of its own.
    Type positive() const { return controller->getLaType() == Controller::Old ? Type::PositivePoint : Type::EllipticalPoint; }
    int addPositive()
    {
        const int id = addPoint(positive());
        EXPECT_GE(id, 0);
        return id;
    }
    void addNeutral() { EXPECT_GE(addPoint(Type::NeutralPoint), 0); }
    using SharpControllerTest::addPoint;
    using SharpControllerTest::localAdjustments;
    using SharpControllerTest::moveOpacity;
    using SharpControllerTest::remove;
};

TEST_F(OpacityRule, FollowsTheFirstAndLastControlPointOnBothControllers)
{
    // What the user does to the control points and the slider, and the opacity it leaves.
    struct Case {
        const char* what;
        std::function<void(OpacityRule&)> steps;
        double expected;
        bool classicOnly = false; // the new controller adds neutral points only with a key held
    };
    // The rule the cases pin down: the first positive point takes an untouched opacity from 100 to
    // 0, and removing the last point brings back 100. A value the user has set stays as it is, and
    // neutral points change nothing.
    const std::vector<Case> table{
        {"the first positive point", [](OpacityRule& t) { t.addPositive(); }, 0.0},
        {"a second point after the user restored 100",
         [](OpacityRule& t) {
             t.addPositive();
             // Back at 100 the slider looks untouched, but a point already exists, so the next one
             // must not set it to 0 again.
             t.moveOpacity(100);
             t.addPositive();
         },
         100.0},
        {"a neutral point", [](OpacityRule& t) { t.addNeutral(); }, 100.0, true},
        {"a converted point",
         [](OpacityRule& t) {
             const int id = t.addPositive();
             // Copied before the removal, and front() is the right one because it is the only
             // point. Adding takes the opacity to 0 and removing brings it to 100. Putting the
             // copied row back must leave it there, unlike a point newly placed by the user.
             const ui::controlPoint::LocalAdjustment row = t.localAdjustments().getLocalAdjustments().front();
             t.remove(id);
             t.localAdjustments().addLocalAdjustment(row, true);
         },
         100.0},
        {"the first point after the user chose 60",
         [](OpacityRule& t) {
             t.moveOpacity(60);
             t.addPositive();
         },
         60.0},
        {"removing the last point", [](OpacityRule& t) { t.remove(t.addPositive()); }, 100.0},
        {"removing one of two points",
         [](OpacityRule& t) {
             t.addPositive();
             // The inner call runs first, so this removes the second point just added. The first
             // one remains, and the opacity stays at 0.
             t.remove(t.addPositive());
         },
         0.0},
        {"removing the last point after the user moved the slider",
         [](OpacityRule& t) {
             const int id = t.addPositive();
             // Replaces the 0 set by the first point with the user's own 30, which the removal
             // must then keep instead of going back to 100.
             t.moveOpacity(30);
             t.remove(id);
         },
         30.0},
    };
    for (const Controller::LocalAdjustmentsType type : {Controller::Old, Controller::New}) {
        controller->setLaTypeImpl(type);
        ASSERT_EQ(controller->getLaType(), type);
        for (const Case& c : table) {
            if (c.classicOnly && type != Controller::Old)
                continue;
            SCOPED_TRACE(std::string(type == Controller::Old ? "classic: " : "new: ") + c.what);
            // The cases share one controller, so each starts from a reset. The two assertions
            // after it confirm the start that the expected values assume: no points and an opacity
            // of 100.
            controller->reset();
            ASSERT_EQ(localAdjustments().localAdjustmentsCount(), 0);
            ASSERT_DOUBLE_EQ(opacity(), 100.0);
            c.steps(*this);
            EXPECT_DOUBLE_EQ(opacity(), c.expected);
        }
    }
}

TEST_F(SharpControllerTest, TheDisplayModeReachesTheEngineOnly)
{
    controller->displayModeController().setMode(Modes::VorUduzorariEffectMask);
    const Orv::Dictionary colourRanges = controller->colorRangesController().getData();
    // With no colour range keys, the loop over them below would check nothing and still pass.
    ASSERT_FALSE(colourRanges.Empty());
    for (const bool forEngine : {false, true}) {
        SCOPED_TRACE(forEngine ? "for the engine" : "stored");
        const Orv::Dictionary values = corrections(forEngine);
        colourRanges.Apply(Orv::IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Orv::Value&) {
            EXPECT_TRUE(values.GetValueForKey(key).IsValid()) << key;
            return true;
        });
        // One expectation covers both passes: the key must be absent from the stored corrections
        // and present in those for the engine.
        EXPECT_EQ(values.GetValueForKey("DisplayModeActive").IsValid(), forEngine);
        EXPECT_EQ(values.GetValueForKey("DisplayModeOption").IsValid(), forEngine);
    }
    EXPECT_EQ(corrections(true).GetValueForKey("DisplayModeOption").AsString(), "VorUduzorariEffectMask");
}

TEST_F(SharpControllerTest, AModeRendersAtOnceAColourRangeAfterThePause)
{
    ASSERT_TRUE(application.openPhoto());
    ASSERT_FALSE(application.renderPreview(*controller).empty());

    // Counted before the mode changes, so that the first render cannot satisfy the wait below.
    const std::size_t before = application.previews.size();
    controller->displayModeController().setMode(Modes::VorUduzorariEffectOverlay);
    // Looked at before any event is processed. The timer is the path for postponed renders, so an
    // idle timer means that the mode did not take it.
    EXPECT_FALSE(timer->isActive()) << "no pause for a display mode";
    EXPECT_TRUE(waitFor([&] { return application.previews.size() > before; })) << "the mode rendered";

    controller->colorRangesController().setSliderValue(0, 20, 0);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval, CorrectionController::kEngineUpdateIntervalMs);
    const std::size_t paused = application.previews.size();
    // Stands in for the pause running out: the timer goes inactive and emits timeout, and the wait
    // below expects a preview beyond those counted just before.
    timer->fire();
    EXPECT_TRUE(waitFor([&] { return application.previews.size() > paused; })) << "the pause ended in a render";
}

TEST_F(SharpControllerTest, ResetKeepsTheColourRangesOnlyWithoutTheSubControllers)
{
    const Orv::Dictionary initial = controller->colorRangesController().getData();
    controller->colorRangesController().setSliderValue(0, 20, 0);
    const Orv::Dictionary edited = controller->colorRangesController().getData();
    // If the slider had changed nothing, the edited and initial data would be equal and the checks
    // below could not tell a kept range from a reset one.
    ASSERT_FALSE(edited == initial);

    // This has to come before the full reset, which discards the edit that it is meant to keep.
    controller->reset(false);
    EXPECT_TRUE(controller->colorRangesController().getData() == edited);
    controller->reset();
    EXPECT_TRUE(controller->colorRangesController().getData() == initial);
}

TEST_F(SharpControllerTest, AppliedCorrectionsCarryTheColourRanges)
{
    controller->colorRangesController().setSliderValue(0, 20, 0);
    const Orv::Dictionary stored = corrections(false);
    // Clears the edit, so the values read back below can only come from the stored corrections
    // applied next.
    controller->reset();
    controller->applyCorrections(stored, nullptr, false);
    CorrectionsRequest request = CorrectionsRequest::display();
    const Orv::Dictionary again = controller->getCorrections(request, QString(), false);
    stored.Apply(Orv::IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Orv::Value& value) {
        // rfind() with position 0 matches only at the start, so it tests for a prefix.
        // "VorUduzorariStrength", for one, does not begin with it and is not compared.
        if (key.rfind("VorUduzorariColor", 0) == 0)
            EXPECT_TRUE(again.GetValueForKey(key) == value) << key;
        return true;
    });
}

TEST_F(SharpControllerTest, ResettingTheDisplayModeShowsTheSharpenedImage)
{
    controller->displayModeController().setMode(Modes::VorUduzorariEffectMask);
    // Confirms a mode other than RGB first, so that the reset has something to change.
    ASSERT_EQ(controller->displayModeController().currentMode(), Modes::VorUduzorariEffectMask);
    controller->resetDisplayMode();
    EXPECT_EQ(controller->displayModeController().currentMode(), Modes::RGB);
    // Read from the corrections for the engine, since the stored ones carry no display mode.
    EXPECT_EQ(corrections(true).GetValueForKey("DisplayModeOption").AsString(), "RGB");
}

} // namespace veradoreza_test
