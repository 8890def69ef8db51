// The luminosity-mask controller over the real general engine whose two
// luminosity-map queries the test answers itself, in the order it likes:
// handle drags centre the range on the sampled grey, range edits move the
// handle to a point of the middle grey, one step per gesture; late, stale
// and missing answers.
#include "AnsweringEngine.h"
#include "ControllerServices.h"
#include "OwnerStandIn.h"
#include "ViewFixture.h"

#include "controlPoint/LuminosityMaskGeometryController.h"

#include "GeneralProcessingEngine.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using CommandID = OwnerStandIn::CommandID;
using vel::plugin::logic::ProcessingTarget;

// The names must equal the mask's own parameter names, because the owner copies a mask value into
// the slider whose name matches. The order matters too: a test reads FadeInEnd as sliders[1].
std::shared_ptr<ParameterInfos> rangeParameters()
{
    std::vector<VelParameterInfo> infos;
    for (const char* name : {"FadeInStart", "FadeInEnd", "FadeOutStart", "FadeOutEnd"})
        infos.emplace_back(name, name, VelParameterInfo::Interval(0, 1), 0, "", VelParameterInfo::Interval(0, 1),
                           QStringLiteral(""), "", "", "", "", false, false, "AnyLumi");
    return makeSharedParameterInfos(infos);
}

// Each test gets one mask, id 1000, centred at (0.5, 0.5) with its four range ends at 0. Members
// are built in the order of declaration and destroyed in reverse, so the engine finds its parts
// ready and the controller goes before the owner and the engine it points to.
class LuminosityMaskController : public ViewTest {
protected:
    LuminosityMaskController()
    {
        zoomTo100();
        owner.adjustments.emplace_back(kId, QString(),
                                       Geometry(std::make_unique<LuminosityMaskGeometry>(QPointF(0.5, 0.5), 0, 0, 0, 0)),
                                       *rangeParameters(), false, Orv::Dictionary());
        owner.updateViewGeometry(owner.adjustments.back());
    }
    // Looks the mask up on every call, because the owner assigns an edited copy over the stored
    // adjustment; a reference kept across an edit may no longer be the stored mask.
    const LuminosityMaskGeometry& mask() { return owner.geometryOf<LuminosityMaskGeometry>(kId); }
    QPointF preview(double x, double y) const { return navigator->mapNormalizedToPreview({x, y}); }

    static constexpr int kId = 1000;
    corrections_test::EngineParts parts;
    AnsweringEngine engine{parts};
    OwnerStandIn owner{zoom(), *navigator};
    std::unique_ptr<LuminosityMaskGeometryController> controller =
        std::make_unique<LuminosityMaskGeometryController>(&owner, &engine, navigator.get());
};

TEST_F(LuminosityMaskController, AHandleDragIsOneStepThatEndsWithTheLastSample)
{
    QSignalSpy changed(&owner, &ILocalAdjustmentsController::localAdjustmentsChanged);
    // Two moves without a release ask for two samples. The numbers below rest on an image of 6000
    // by 4000 pixels: 0.48 * 6000 = 2880 and 0.45 * 4000 = 1800.
    controller->moveCenterPoint(kId, preview(0.46, 0.45));
    controller->moveCenterPoint(kId, preview(0.48, 0.45));
    ASSERT_EQ(engine.grays.size(), 2u);
    EXPECT_EQ(engine.grays[1].point.x, 2880);
    EXPECT_EQ(engine.grays[1].point.y, 1800);
    EXPECT_EQ(engine.grays[1].radius, 0u);
    EXPECT_EQ(static_cast<int>(engine.grays[1].target), 5);
    EXPECT_EQ(mask().center(), QPointF(0.48, 0.45));
    EXPECT_EQ(owner.pending->command, CommandID::CP_POSITION);

    // The newer sample came first; the older one must not undo it.
    engine.grays[1].answer(0.5f);
    engine.grays[0].answer(0.1f);
    // The plateau reaches 11.5 / 255, about 0.0451, to each side of the grey, and the fade out
    // ends 0.1 further: 0.4549 and 0.6451 for a grey of 0.5. Had the older 0.1 been applied,
    // fadeInEnd would be 0.0549.
    EXPECT_NEAR(mask().fadeInEnd, 0.5 - 11.5 / 255, 1e-6);
    EXPECT_NEAR(mask().fadeOutEnd, 0.5 + 11.5 / 255 + 0.1, 1e-6);
    EXPECT_NEAR(owner.at(kId).sliders[1].value, mask().fadeInEnd, 1e-12);
    EXPECT_EQ(owner.sliderRefreshes, 1);
    EXPECT_EQ(changed.count(), 1);

    // The release samples once more and stores the drag's one step.
    controller->updateGrayLevel(kId, preview(0.48, 0.45), true);
    // The step closes when this answer comes, so it holds the range for 0.6 (fadeInEnd about
    // 0.5549), not the one for 0.5. Its before state is still the centre from before the first
    // move.
    engine.grays.back().answer(0.6f);
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].command, CommandID::CP_POSITION);
    EXPECT_EQ(owner.stored[0].before.front().geometry->center(), QPointF(0.5, 0.5));
    EXPECT_NEAR(owner.stored[0].after.front().geometry.as<LuminosityMaskGeometry>()->fadeInEnd, 0.6 - 11.5 / 255, 1e-6);
    EXPECT_FALSE(owner.pending);
}

TEST_F(LuminosityMaskController, AReleaseStoresItsStepWhateverTheEngineAnswers)
{
    testsupport::QtMessageCapture messages;
    controller->moveCenterPoint(kId, preview(0.48, 0.45), true);
    engine.grays.back().answer(std::nullopt);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to set gray level for luminosity mask id=1000"));
    EXPECT_FALSE(mask().fadesDefined);
    EXPECT_EQ(owner.stored.size(), 1u);
    EXPECT_FALSE(owner.pending);

    // An unchanged range searched once more on release, and nothing found.
    controller->setMaskParams(kId, mask().center(), 0, 0, 0, 0.2, false);
    // Both calls keep the plateau at 0 to 0, as the mask began, and set just the outer fade. The
    // release searches all the same, and two calls leave a single query.
    controller->setMaskParams(kId, mask().center(), 0, 0, 0, 0.2, true);
    ASSERT_EQ(engine.points.size(), 1u);
    engine.points.back().answer(std::nullopt);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to find new position from gray level for luminosity mask id=1000"));
    EXPECT_EQ(owner.stored.size(), 2u);
    EXPECT_FALSE(owner.pending);

    // A sample the next request overtook still ends its gesture.
    controller->moveCenterPoint(kId, preview(0.44, 0.45), true);
    controller->moveCenterPoint(kId, preview(0.46, 0.45));
    engine.grays[engine.grays.size() - 2].answer(0.4f);
    EXPECT_EQ(owner.stored.size(), 3u);
}

// The grey of an ended drag answered only while the next drag is under way:
// the next drag stored the earlier one when it began, and stays one step.
TEST_F(LuminosityMaskController, AGreyAnsweredDuringTheNextDragNeitherEndsNorSplitsIt)
{
    // Samples are numbered across both drags: 0 is the first move, 1 its release, 2 and 3 the
    // moves of the second drag, 4 its release. Samples 0, 2 and 3 stay unanswered.
    controller->moveCenterPoint(kId, preview(0.45, 0.45));
    const QPointF firstEnd = mask().center();
    controller->updateGrayLevel(kId, preview(0.45, 0.45), true);
    controller->moveCenterPoint(kId, preview(0.5, 0.45));
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].after.front().geometry->center(), firstEnd);
    engine.grays[1].answer(0.3f);
    controller->moveCenterPoint(kId, preview(0.55, 0.45));
    const QPointF secondEnd = mask().center();
    ASSERT_NE(secondEnd, firstEnd);
    EXPECT_EQ(owner.stored.size(), 1u);
    EXPECT_FALSE(mask().fadesDefined) << "an overtaken grey changes nothing";

    controller->updateGrayLevel(kId, preview(0.55, 0.45), true);
    engine.grays.back().answer(0.6f);
    ASSERT_EQ(owner.stored.size(), 2u);
    EXPECT_EQ(owner.stored[1].before.front().geometry->center(), firstEnd);
    EXPECT_EQ(owner.stored[1].after.front().geometry->center(), secondEnd);
    EXPECT_TRUE(owner.stored[1].after.front().geometry.as<LuminosityMaskGeometry>()->fadesDefined);
    EXPECT_FALSE(owner.pending);
}

// The step a grey waits for was stored elsewhere and another gesture's step
// is open when the grey comes: that one is not the grey's to close.
TEST_F(LuminosityMaskController, ALateGreyLeavesAnotherGesturesStepOpen)
{
    // Both steps of this test carry CP_POSITION, so the command cannot tell them apart. The
    // owner's step number can: the drag opens step 1, and the edit below opens step 2 once the
    // first is stored.
    controller->moveCenterPoint(kId, preview(0.45, 0.45));
    controller->updateGrayLevel(kId, preview(0.45, 0.45), true);
    owner.storeHistoryCommand();
    owner.updateAdjustmentGeometry(
        kId, false, [](LocalAdjustment& la) { return la.geometry->setCenter(QPointF(0.2, 0.2)); },
        CommandID::CP_POSITION);
    ASSERT_TRUE(owner.pending);
    engine.grays.back().answer(0.3f);
    EXPECT_EQ(owner.stored.size(), 1u);
    EXPECT_TRUE(owner.pending);
    EXPECT_EQ(owner.emptyStores, 0);
}

TEST_F(LuminosityMaskController, ARangeEditMovesTheHandleToItsMiddleGrey)
{
    QSignalSpy changed(&owner, &ILocalAdjustmentsController::localAdjustmentsChanged);
    // The grey searched for is the middle of the plateau, (0.4 + 0.6) / 2 = 0.5, near the handle
    // given with the edit: 0.25 * 6000 = 1500 and 0.75 * 4000 = 3000.
    controller->setMaskParams(kId, QPointF(0.25, 0.75), 0.3, 0.4, 0.6, 0.7, false);
    EXPECT_EQ(owner.pending->command, CommandID::LM_REFERENCE_COLOR);
    EXPECT_EQ(std::tuple(mask().fadeInStart, mask().fadeInEnd, mask().fadeOutStart, mask().fadeOutEnd),
              std::tuple(0.3, 0.4, 0.6, 0.7));
    ASSERT_EQ(engine.points.size(), 1u);
    const auto& query = engine.points.back();
    EXPECT_FLOAT_EQ(query.gray, 0.5f);
    EXPECT_FLOAT_EQ(query.tolerance, 0.01f);
    EXPECT_EQ(query.near.x, 1500.0f);
    EXPECT_EQ(query.near.y, 3000.0f);
    EXPECT_EQ(query.id, "1000");
    EXPECT_EQ(static_cast<int>(query.target), 5);
    engine.points.back().answer(Orv::VecBase2D_T<float>(3000, 1000));
    // The answer is in image pixels and becomes 3000 / 6000 and 1000 / 4000. The edit and the
    // moved handle each tell of a change, hence two signals.
    EXPECT_EQ(mask().center(), QPointF(0.5, 0.25));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(owner.pending);

    // A narrow plateau narrows the tolerance; the fades alone move nothing while dragging.
    controller->setMaskParams(kId, mask().center(), 0.3, 0.495, 0.505, 0.7, false);
    // Half the plateau is (0.505 - 0.495) / 2 = 0.005, less than the 0.01 used above. The middle
    // is still 0.5, yet the moved plateau ends are enough for a new search; the next call moves
    // just the outer fade from 0.7 to 0.9 and asks for none.
    EXPECT_FLOAT_EQ(engine.points.back().tolerance, 0.005f);
    const std::size_t searches = engine.points.size();
    controller->setMaskParams(kId, mask().center(), 0.3, 0.495, 0.505, 0.9, false);
    EXPECT_EQ(engine.points.size(), searches);

    // Two searches answered out of order: the older answer is dropped.
    controller->setMaskParams(kId, mask().center(), 0.1, 0.2, 0.3, 0.4, false);
    controller->setMaskParams(kId, mask().center(), 0.1, 0.25, 0.3, 0.4, true);
    const std::size_t last = engine.points.size() - 1;
    // The release's answer puts the handle at 600 / 6000 and 400 / 4000, that is (0.1, 0.1); the
    // older one would have put it at (0.9, 0.9). The edits of this test share one step, since this
    // release is the first to end it.
    engine.points[last].answer(Orv::VecBase2D_T<float>(600, 400));
    engine.points[last - 1].answer(Orv::VecBase2D_T<float>(5400, 3600));
    EXPECT_EQ(mask().center(), QPointF(0.1, 0.1));
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].command, CommandID::LM_REFERENCE_COLOR);
}

TEST_F(LuminosityMaskController, ParameterPathChangesMoveTheHandleWithoutAStep)
{
    testsupport::QtMessageCapture messages;
    controller->updateGeometry(kId, Geometry(std::make_unique<PointGeometry>(QPointF(0.5, 0.5), 0.1, 0.1)));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "wrong geometry type"));
    EXPECT_TRUE(engine.points.empty());
    // The constructor takes each fade's end before its start: fade in 0.2 and 0.1, fade out 0.5
    // and 0.4. The plateau therefore runs from 0.2 to 0.4 and its middle is 0.3.
    controller->updateGeometry(kId, Geometry(std::make_unique<LuminosityMaskGeometry>(QPointF(0.5, 0.5), 0.2, 0.1, 0.5, 0.4)));
    ASSERT_EQ(engine.points.size(), 1u);
    EXPECT_FLOAT_EQ(engine.points[0].gray, 0.3f);
    engine.points[0].answer(Orv::VecBase2D_T<float>(600, 400));
    EXPECT_EQ(mask().center(), QPointF(0.1, 0.1));
    EXPECT_TRUE(owner.stored.empty());
}

TEST_F(LuminosityMaskController, AnswersAfterTheControllerIsGoneAreDropped)
{
    controller->moveCenterPoint(kId, preview(0.48, 0.45));
    controller->setMaskParams(kId, mask().center(), 0.3, 0.4, 0.6, 0.7, true);
    // One grey query and one point query are still open here, the second from a release. Their
    // answers must notice that the controller is gone before they touch the mask or store the open
    // step.
    controller.reset();
    const QPointF before = mask().center();
    engine.grays.back().answer(0.5f);
    engine.points.back().answer(Orv::VecBase2D_T<float>(600, 400));
    EXPECT_EQ(mask().center(), before);
    EXPECT_TRUE(owner.stored.empty());
}

} // namespace
} // namespace localadjustments_test
