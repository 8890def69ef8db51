/*
 * Checks the loupe's controller and the zoom controller on their own, with no engine behind them.
 * The loupe tests connect a slot to rectLoadRequested and watch when a request is passed on and
 * when its progress is completed at once instead. The zoom tests compare computed levels and
 * scales with worked examples.
 */
#include "SubImageController.h"
#include "ZoomController.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vel::plugin::logic;

TEST(SubImageController, HiddenLoupeStoresTheRectAndCompletesWithoutRendering)
{
    testsupport::LogCapture log;
    SubImageController loupe;
    int emitted = 0;
    loupe.rectLoadRequested.connect([&](bool, const std::shared_ptr<Orv::Progress>&) { ++emitted; });
    auto progress = std::make_shared<Orv::Progress>();
    loupe.loadRect(Orv::Rect(10, 20, 300, 200), true, progress);
    EXPECT_EQ(emitted, 0);
    // Nobody will render this request, so the controller completes the progress itself; otherwise
    // a waiter on it would never be released.
    EXPECT_DOUBLE_EQ(progress->ProgressValue(), 1.0);
    EXPECT_EQ(loupe.getRect(), Orv::Rect(10, 20, 300, 200));
    EXPECT_TRUE(log.contains(spdlog::level::info, "Load new rect is requested in disabled state. Skipping"));
}

TEST(SubImageController, ShownLoupeEmitsOnceWithTheSameFlagAndProgress)
{
    SubImageController loupe;
    struct Request {
        bool halfScale;
        Orv::Progress* progress;
        Orv::Rect rectSeen;
    };
    std::vector<Request> requests;
    loupe.rectLoadRequested.connect([&](bool half, const std::shared_ptr<Orv::Progress>& p) {
        // The rectangle is read from inside the slot, which shows that it is stored before the
        // signal goes out.
        requests.push_back({half, p.get(), loupe.getRect()});
    });
    loupe.setEnabled(true);
    EXPECT_TRUE(requests.empty()); // showing alone renders nothing
    auto progress = std::make_shared<Orv::Progress>();
    loupe.loadRect(Orv::Rect(1, 2, 3, 4), false, progress);
    loupe.loadRect(Orv::Rect(5, 6, 7, 8), true, progress);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].halfScale);
    EXPECT_TRUE(requests[1].halfScale);
    EXPECT_EQ(requests[0].progress, progress.get());
    EXPECT_EQ(requests[1].rectSeen, Orv::Rect(5, 6, 7, 8));
    // The slot here does no work, so the value stays at 0: once a request is emitted, completing
    // the progress is up to the receiver.
    EXPECT_DOUBLE_EQ(progress->ProgressValue(), 0.0);
    loupe.setEnabled(false);
    EXPECT_FALSE(loupe.isEnabled());
}

// An empty rectangle shows nothing: the engine, which takes an empty area
// for the whole image, is not asked to render it.
TEST(SubImageController, ShownLoupeAsksNothingForAnEmptyRect)
{
    SubImageController loupe;
    int emitted = 0;
    loupe.rectLoadRequested.connect([&](bool, const std::shared_ptr<Orv::Progress>&) { ++emitted; });
    loupe.setEnabled(true);
    // A default rectangle, one without width and one without height: either side being zero is
    // enough to skip the request.
    for (const Orv::Rect& rect : {Orv::Rect(), Orv::Rect(10, 20, 0, 100), Orv::Rect(10, 20, 200, 0)}) {
        SCOPED_TRACE(testing::Message() << rect.width << "x" << rect.height);
        auto progress = std::make_shared<Orv::Progress>();
        loupe.loadRect(rect, true, progress);
        EXPECT_EQ(emitted, 0);
        EXPECT_DOUBLE_EQ(progress->ProgressValue(), 1.0);
        EXPECT_EQ(loupe.getRect(), rect);
    }
    // Shows that the loupe was enabled all along and the empty rectangles alone stopped the
    // requests. A null progress is accepted here.
    loupe.loadRect(Orv::Rect(10, 20, 200, 100), true, nullptr);
    EXPECT_EQ(emitted, 1);
}

TEST(ZoomController, MaxScaleLevelExamples)
{
    struct Case {
        std::uint32_t width, height;
        double screen;
        std::uint32_t cap, level;
    };
    // The level counts halvings until the longer side fits the screen: 6000 on 2560 gives 3000,
    // then 1500, so 2. Halving also stops before the shorter side drops below 72: 144 may be
    // halved once, 143 not at all, and 300 twice (75), although 20000 on 1920 would need four. The
    // cap limits the rest: 100000 on 1000 needs 7 and gets 5 under a cap of 5. An empty image
    // gives 0.
    const Case cases[] = {
        {6000, 4000, 2560, 5, 2}, {3000, 2000, 1920, 5, 1}, {2000, 1000, 2560, 5, 0},
        {20000, 300, 1920, 5, 2}, {6000, 143, 1000, 5, 0},  {6000, 144, 1000, 5, 1},
        {100000, 100000, 1000, 5, 5}, {100000, 100000, 1000, 10, 7}, {6000, 4000, 6000, 5, 0},
        {0, 0, 1000, 5, 0},
    };
    const ZoomController zoom;
    for (const Case& c : cases)
        EXPECT_EQ(zoom.computeMaxScaleLevel(c.width, c.height, c.screen, c.cap), c.level)
            << c.width << "x" << c.height << " on " << c.screen;
}

TEST(ZoomController, LevelsAndScales)
{
    ZoomController zoom;
    zoom.setScaleLevel(3);
    EXPECT_EQ(zoom.getScaleLevel(), 3u);
    // The scale is 1 / 2^level of the argument, whatever level is stored (3 here). Level 5 gives
    // 1/32 = 0.03125, and a negative level enlarges.
    EXPECT_FLOAT_EQ(zoom.scaleForLevel(0), 1.0f);
    EXPECT_FLOAT_EQ(zoom.scaleForLevel(1), 0.5f);
    EXPECT_FLOAT_EQ(zoom.scaleForLevel(5), 0.03125f);
    EXPECT_FLOAT_EQ(zoom.scaleForLevel(-1), 2.0f);
    zoom.resetScaleLevel();
    EXPECT_EQ(zoom.getScaleLevel(), 0u);
    zoom.applyScaleLevel(2);
    EXPECT_EQ(zoom.getScaleLevel(), 2u);
}
