/*
 * Checks the controller behind a small overview picture that marks which part of a large image the
 * viewport shows. Image size fixes the overview's size, while scaled image size and viewport size
 * together fix the marked area and whether the overview is needed at all. Positions are in
 * overview units and are held inside the overview; getCurrentImageRect converts them to image
 * pixels. The tests set the three sizes first, then move the area and compare state and emitted
 * signals.
 */
#include "NavigatorController.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <vector>

using namespace vel::plugin::logic;
using PointF = INavigatorController::PointF;
using SizeF = INavigatorController::SizeF;

namespace {

// Records every signal of a navigator in order.
struct Recorder {
    // One shared list keeps the order across different signals, which the separate value lists
    // cannot show.
    std::vector<std::string> events;
    std::vector<PointF> positions;
    std::vector<SizeF> visibleSizes;
    std::vector<SizeF> navigatorSizes;
    std::vector<bool> visibility;

    // The handlers capture this, so a recorder must stay at its address for as long as the
    // navigator may emit.
    explicit Recorder(NavigatorController& n)
    {
        n.positionChanged.connect([this](const PointF& p) { events.push_back("position"); positions.push_back(p); });
        n.visibleSizeChanged.connect([this](const SizeF& s) { events.push_back("visible"); visibleSizes.push_back(s); });
        n.navigatorSizeChanged.connect(
            [this](const SizeF& s) { events.push_back("navigator"); navigatorSizes.push_back(s); });
        n.visibilityChanged.connect([this](bool v) { events.push_back("visibility"); visibility.push_back(v); });
    }
};

void expectNear(const SizeF& s, double w, double h)
{
    EXPECT_NEAR(s.width, w, 1e-9);
    EXPECT_NEAR(s.height, h, 1e-9);
}

} // namespace

TEST(NavigatorController, OverviewSizeLevelAndScale)
{
    struct Case {
        int w, h;
        double nw, nh;
        std::uint32_t level;
        double scale;
    };
    // The longer side becomes 150. The level counts halvings that leave the longer side at 150 or
    // more: 6000 / 32 = 187.5 fits level 5, as another halving gives 93.75. The scale is what
    // remains, 150 / 187.5 = 0.8. A 100 x 50 image is not halved and is enlarged by 1.5.
    const Case cases[] = {
        {6000, 4000, 150, 100, 5, 0.8},
        {3000, 4500, 100, 150, 4, 150.0 / 4500 * 16},
        {100, 50, 150, 75, 0, 1.5},
    };
    for (const Case& c : cases) {
        NavigatorController n;
        n.setImageSize({c.w, c.h});
        expectNear(n.getNavigatorSize(), c.nw, c.nh);
        EXPECT_EQ(n.getScaleLevel(), c.level) << c.w;
        EXPECT_NEAR(n.getNavigatorScale(), c.scale, 1e-9) << c.w;
    }
    EXPECT_DOUBLE_EQ(NavigatorController().getNavigatorScale(), 1.0);
}

TEST(NavigatorController, ImageSizeSignalsAndTheEmptyState)
{
    NavigatorController n;
    Recorder r(n);
    // Both calls announce visibility, but the second leaves the overview's size as it was and so
    // emits no "navigator".
    n.setImageSize({6000, 4000});
    n.setImageSize({6000, 4000});
    EXPECT_EQ(r.events, (std::vector<std::string>{"navigator", "visibility", "visibility"}));
    r.events.clear();
    // An empty image does not reset the overview: size and level of the last real image remain.
    n.setImageSize({0, 0});
    EXPECT_EQ(r.events, (std::vector<std::string>{"visibility"}));
    expectNear(n.getNavigatorSize(), 150, 100);
    EXPECT_EQ(n.getScaleLevel(), 5u);
}

TEST(NavigatorController, VisibilityFollowsScaledImageAndViewport)
{
    struct Case {
        Orv::Size scaled, viewport;
        bool visible;
    };
    // One side larger than the viewport is enough, as with 1000 x 1200 in 1500 x 1000. An exact
    // fit does not show the overview.
    const Case cases[] = {
        {{6000, 4000}, {1500, 1000}, true}, {{1500, 1000}, {1500, 1000}, false}, {{1000, 500}, {1500, 1000}, false},
        {{1000, 500}, {0, 1000}, true},     {{0, 0}, {0, 0}, false},             {{1000, 1200}, {1500, 1000}, true},
    };
    for (const Case& c : cases) {
        NavigatorController n;
        n.setImageSize({6000, 4000});
        n.setScaledImageSize(c.scaled);
        n.setViewportSize(c.viewport);
        EXPECT_EQ(n.isNavigatorVisible(), c.visible) << c.scaled.width << " in " << c.viewport.width;
        // When everything fits, the marked area is the whole overview. The case with an empty
        // viewport is left out of this check.
        if (!c.visible && c.viewport.width > 0) {
            EXPECT_EQ(n.getVisibleArea(), (INavigatorController::RectF{0, 0, 150, 100}));
        }
    }
}

TEST(NavigatorController, RegionOfInterestAndPanning)
{
    testsupport::LogCapture log;
    // The message checked below is logged at trace level, which the logger would drop at a higher
    // threshold.
    spdlog::default_logger()->set_level(spdlog::level::trace);
    NavigatorController n;
    n.setImageSize({6000, 4000});
    n.setScaledImageSize({6000, 4000});
    n.setViewportSize({1500, 1000});
    ASSERT_TRUE(n.isNavigatorVisible());
    // The viewport shows 1500 of 6000 pixels, a quarter of the overview's 150, and 1000 of 4000, a
    // quarter of its 100.
    expectNear({n.getVisibleArea().width, n.getVisibleArea().height}, 37.5, 25);

    Recorder r(n);
    // The point becomes the top left corner of the marked area. One overview unit is 6000 / 150 =
    // 40 image pixels, so 10 turns into 400.
    n.setCenter({10, 10});
    EXPECT_EQ(n.getCurrentImageRect(), Orv::Rect(400, 400, 1500, 1000));
    EXPECT_TRUE(log.contains(spdlog::level::trace, "Requesting ROI in navigator tl=400,400 br=1900,1400 * scaling "
                                                   "40,40 rounded to  tl=400,400 br=1900,1400"));
    // The offset is in scaled image pixels and moves the area the opposite way: 10 - 100 / 40 =
    // 7.5 and 10 - 50 / 40 = 8.75.
    n.moveCenterBy({100, 50});
    EXPECT_NEAR(n.getVisibleArea().x, 7.5, 1e-12);
    EXPECT_NEAR(n.getVisibleArea().y, 8.75, 1e-12);

    r.positions.clear();
    // Held at the far corner, 150 - 37.5 = 112.5 and 100 - 25 = 75; negative coordinates are held
    // at 0.
    n.setCenter({500, 500});
    n.setCenter({-3, -3});
    n.setCenter({0, 0}); // emitted also when nothing moves
    ASSERT_EQ(r.positions.size(), 3u);
    EXPECT_EQ(r.positions[0], (PointF{112.5, 75}));
    EXPECT_EQ(r.positions[1], (PointF{0, 0}));
}

TEST(NavigatorController, SizeSettersPullThePositionBackOnlyAnnouncingWhileVisible)
{
    NavigatorController n;
    n.setImageSize({6000, 4000});
    n.setScaledImageSize({6000, 4000});
    n.setViewportSize({1500, 1000});
    n.setCenter({112.5, 75});
    Recorder r(n);
    // The old position 112.5, 75 would now reach past the overview, so it is pulled back to 150 -
    // 75 = 75 and 100 - 50 = 50. The new size is announced before the position.
    n.setScaledImageSize({3000, 2000}); // visible area grows to 75 x 50
    EXPECT_EQ(r.events, (std::vector<std::string>{"visible", "position", "visibility"}));
    EXPECT_EQ(r.positions.back(), (PointF{75, 50}));

    r.events.clear();
    n.setScaledImageSize({1000, 500}); // fits: not visible, no announcements but visibility
    EXPECT_EQ(r.events, (std::vector<std::string>{"visibility"}));
    EXPECT_EQ(n.getVisibleArea(), (INavigatorController::RectF{0, 0, 150, 100}));

    r.events.clear();
    // Panning has no effect while the whole image is in view, and it emits nothing.
    n.moveCenterBy({10, 10});
    EXPECT_TRUE(r.events.empty());
}

TEST(NavigatorController, RegionNeverLeavesTheImage)
{
    // A visible width of 1500.5 pixels at the right edge: corner and width
    // both round up.
    NavigatorController edge;
    edge.setImageSize({6000, 4000});
    edge.setScaledImageSize({12000, 8000});
    edge.setViewportSize({3001, 2001});
    edge.setCenter({500, 500});
    // The area starts at 6000 - 1500.5 = 4499.5. Rounded separately, 4500 + 1501 would end at
    // 6001, one pixel outside the image.
    const Orv::Rect atEdge = edge.getCurrentImageRect();
    EXPECT_EQ(atEdge.x + atEdge.width, 6000);
    EXPECT_EQ(atEdge.y + atEdge.height, 4000);

    // Odd sizes make most conversions fractional. The horizontal position runs from 0 to 400 *
    // 0.37 = 148, beyond the right-hand limit of all three images, so rounding is tried both in
    // the middle and at the edge.
    for (Orv::Size image : {Orv::Size{1001, 667}, Orv::Size{4999, 3331}, Orv::Size{777, 1333}}) {
        NavigatorController n;
        n.setImageSize(image);
        n.setScaledImageSize({image.width * 3, image.height * 3});
        n.setViewportSize({997, 661});
        for (int i = 0; i <= 400; ++i) {
            n.setCenter({i * 0.37, i * 0.29});
            const Orv::Rect roi = n.getCurrentImageRect();
            ASSERT_LE(roi.x + roi.width, image.width) << i;
            ASSERT_LE(roi.y + roi.height, image.height) << i;
            ASSERT_GE(roi.x, 0);
        }
    }
}

TEST(NavigatorController, ImageRequests)
{
    NavigatorController n;
    int always = 0, visible = 0;
    n.navigatorImageRequested.connect([&](std::shared_ptr<Orv::Progress>) { ++always; });
    n.visibleNavigatorImageRequested.connect([&](const std::shared_ptr<Orv::Progress>&) { ++visible; });
    auto progress = std::make_shared<Orv::Progress>();
    // The plain request is emitted even before an image is set; the conditional one is dropped
    // because the overview is not visible yet.
    n.requestNavigatorImage(progress);
    n.requestNavigatorImageIfVisible(progress);
    EXPECT_EQ(always, 1);
    EXPECT_EQ(visible, 0);
    n.setImageSize({6000, 4000});
    n.setScaledImageSize({6000, 4000});
    n.setViewportSize({1500, 1000});
    n.requestNavigatorImageIfVisible(progress);
    EXPECT_EQ(visible, 1);
    // The controller hands the progress object on without advancing it.
    EXPECT_DOUBLE_EQ(progress->ProgressValue(), 0.0);
}
