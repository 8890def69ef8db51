// What the opening of one photograph renders on the tone-mapping page, over
// the real HDR controller and the engine stand-in: the final previews of the
// output and of the input at the page's view, none again once the image is
// prepared and the loading box goes, and new ones when the view changes.
#include "FinalPreviews.h"
#include "HdrViewsFixture.h"

#include "filter/DelayedCall.h"
#include "image/ImageContainerUIController.h"
#include "image/ZoomUIController.h"

#include <QObject>

namespace hdrviews_test {
namespace {

using previewarea_test::FinalPreviews;
using Level = ui::image::ZoomModelItem::ZoomLevel;

class OpeningRenderTest : public HdrViewsFixture {};

TEST_F(OpeningRenderTest, OnePhotographIsRenderedOnceAtItsViewAndAgainAtAnother)
{
    start();
    const auto engine = controller->services().engine;
    ASSERT_NE(engine, nullptr);
    FinalPreviews seen(*engine);
    DelayTimer& refresh = controller->navigatorRefreshTimer();
    int refreshesAfter = 0;
    QObject scope;
    QObject::connect(controller->services().imageContainer.get(),
                     &ui::image::ImageContainerUIController::imagePreprocessed, &scope, [&] { seen.prepared = true; });
    QObject::connect(&refresh, &DelayTimer::timeout, &scope, [&] { refreshesAfter += seen.prepared ? 1 : 0; });

    ASSERT_TRUE(open({photograph()}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshesAfter > 0 && !refresh.isActive(); }, kWaitMs));
    ASSERT_TRUE(seen.engineIdle());

    EXPECT_GE(seen.outputs + seen.outputsAfter, 1) << "the output at the page's view";
    EXPECT_GE(seen.inputs + seen.inputsAfter, 1) << "the input at the page's view";
    EXPECT_LE(seen.outputsAfter + seen.inputsAfter, 1)
        << seen.outputsAfter << " output and " << seen.inputsAfter << " input previews after the preparation";

    const std::int32_t openedAt = seen.lastOutputScale;
    const int outputsBefore = seen.outputsAfter;
    const int inputsBefore = seen.inputsAfter;
    controller->services().zoom->zoomUI(openedAt == 0 ? Level::RATIO_50 : Level::ORIGINAL);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return seen.outputsAfter > outputsBefore && seen.lastOutputScale != openedAt; }, kWaitMs))
        << "the output at the new zoom";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return seen.inputsAfter > inputsBefore && seen.lastInputScale != openedAt; }, kWaitMs))
        << "the input at the new zoom";
}

} // namespace
} // namespace hdrviews_test
