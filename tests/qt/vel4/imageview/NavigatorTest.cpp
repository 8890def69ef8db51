// The navigator over the real logic navigator, fed by the real zoom: a
// 6000 x 4000 photograph (an overview of 150 x 100) in a 1000 x 800 preview.
// The cursor keeps its centre when zooming, is centred on a new image and
// clamped to the overview, side-by-side modes halve the viewport, and the
// coordinate conversions agree with the shown part of the image.
#include "ImageViewFixture.h"

#include "NavigatorController.h"
#include "image/NavigatorUIController.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

using ui::image::NavigatorUIController;

class NavigatorTest : public PreviewControllers {
protected:
    NavigatorTest()
    {
        logic = std::make_shared<vel::plugin::logic::NavigatorController>();
        navigator = std::make_unique<NavigatorUIController>(logic, zoom(), previewZone());
        requests = logic->navigatorImageRequested.connect([this](auto) { ++overviewRequests; });
        visibleRequests = logic->visibleNavigatorImageRequested.connect([this](auto) { ++visibleOverviewRequests; });
        previewItem.setSize({1000, 800});
        navigator->setPreviewZoneItem(&previewItem);
        showImage({6000, 4000}, {1000, 800});
    }
    ~NavigatorTest() override
    {
        requests.disconnect();
        visibleRequests.disconnect();
    }

    std::shared_ptr<vel::plugin::logic::NavigatorController> logic;
    std::unique_ptr<NavigatorUIController> navigator;
    QQuickItem previewItem;
    boost::signals2::scoped_connection requests;
    boost::signals2::scoped_connection visibleRequests;
    int overviewRequests = 0;
    int visibleOverviewRequests = 0;
};

QPointF lastPosition(const QSignalSpy& spy)
{
    return spy.isEmpty() ? QPointF(-1, -1) : spy.last().at(0).toPointF();
}

TEST_F(NavigatorTest, ZoomKeepsTheCursorCentre)
{
    // Fitted: the whole image shows, no navigator.
    EXPECT_FALSE(navigator->enabled());
    EXPECT_EQ(navigator->backgroundImageSize(), QSizeF(150, 100));
    EXPECT_EQ(navigator->currentImageRect(), QRect(0, 0, 6000, 4000));

    QSignalSpy enabled(navigator.get(), &NavigatorUIController::enabledChanged);
    QSignalSpy cursor(navigator.get(), &NavigatorUIController::cursorSizeChanged);
    QSignalSpy position(navigator.get(), &NavigatorUIController::positionCorrectionNeeded);
    zoom().zoomUI(ZoomLevel::RATIO_100);
    EXPECT_TRUE(navigator->enabled());
    EXPECT_GE(enabled.count(), 1);
    EXPECT_GE(cursor.count(), 1);
    EXPECT_EQ(navigator->cursorSize(), QSizeF(25, 20));
    EXPECT_EQ(lastPosition(position), QPointF(62.5, 40));
    EXPECT_EQ(navigator->cursorPosition(), QPointF(62.5, 40));
    EXPECT_EQ(navigator->currentImageRect(), QRect(2500, 1600, 1000, 800));

    zoom().zoomUI(ZoomLevel::RATIO_200);
    EXPECT_EQ(navigator->cursorPosition(), QPointF(68.75, 45));

    // Back to the fit: the navigator goes and its cursor returns to the corner.
    position.clear();
    zoom().zoomUI(ZoomLevel::FIT);
    EXPECT_FALSE(navigator->enabled());
    EXPECT_TRUE(position.contains(QVariantList{QPointF(0, 0)}));
    EXPECT_EQ(navigator->cursorPosition(), QPointF(0, 0));
}

TEST_F(NavigatorTest, CursorMovesAndPansAreClamped)
{
    zoom().zoomUI(ZoomLevel::RATIO_100);
    QSignalSpy position(navigator.get(), &NavigatorUIController::positionCorrectionNeeded);
    QSignalSpy update(navigator.get(), &NavigatorUIController::imageUpdateRequested);
    visibleOverviewRequests = 0;

    navigator->moveCursorTo({140, 95});
    EXPECT_EQ(lastPosition(position), QPointF(125, 80));
    EXPECT_EQ(navigator->currentImageRect(), QRect(5000, 3200, 1000, 800));
    EXPECT_EQ(update.count(), 1);
    EXPECT_EQ(visibleOverviewRequests, 1);

    // A drag to the right shows more of the left: 100 preview pixels of a 1000 wide viewport.
    navigator->panImage({100, -1000});
    EXPECT_EQ(lastPosition(position), QPointF(122.5, 80));
    EXPECT_EQ(update.count(), 2);

    // Silent: the overview is asked for, nobody is told.
    navigator->updateSelectedImage(true);
    EXPECT_EQ(update.count(), 2);
    EXPECT_EQ(visibleOverviewRequests, 3);
}

TEST_F(NavigatorTest, SideBySideHalvesTheViewport)
{
    zoom().zoomUI(ZoomLevel::RATIO_100);
    previewZone().setMode(Mode::SIDE_BY_SIDE_HORIZONTAL);
    EXPECT_EQ(navigator->cursorSize(), QSizeF(12.5, 20));
    previewZone().setMode(Mode::SIDE_BY_SIDE_VERTICAL);
    EXPECT_EQ(navigator->cursorSize(), QSizeF(25, 10));
    previewZone().setMode(Mode::SPLIT_VERTICAL);
    EXPECT_EQ(navigator->cursorSize(), QSizeF(25, 20));

    // A resized preview counts once it says so.
    previewItem.setSize({2000, 800});
    EXPECT_EQ(navigator->cursorSize(), QSizeF(25, 20));
    navigator->updatePreviewZoneSize();
    EXPECT_EQ(navigator->cursorSize(), QSizeF(50, 20));
    navigator->setPreviewZoneItem(nullptr);
    EXPECT_EQ(navigator->cursorSize(), QSizeF(50, 20));
}

TEST_F(NavigatorTest, OverviewRequestsAndReset)
{
    overviewRequests = 0;
    navigator->refreshBackgroundImage();
    EXPECT_EQ(overviewRequests, 1);
    zoom().setOriginalImageSize({0, 4000});
    navigator->refreshBackgroundImage();
    EXPECT_EQ(overviewRequests, 1);

    // A new image on its way: nothing shown, the cursor at the corner.
    showImage({6000, 4000}, {1000, 800});
    zoom().zoomUI(ZoomLevel::RATIO_100);
    ASSERT_TRUE(navigator->enabled());
    QSignalSpy position(navigator.get(), &NavigatorUIController::positionCorrectionNeeded);
    navigator->resetNavigator();
    EXPECT_FALSE(navigator->enabled());
    EXPECT_EQ(navigator->cursorPosition(), QPointF(0, 0));
    EXPECT_EQ(lastPosition(position), QPointF(0, 0));

    // Its size centres the cursor.
    showImage({3000, 3000}, {1000, 800});
    zoom().zoomUI(ZoomLevel::RATIO_100);
    EXPECT_EQ(navigator->backgroundImageSize(), QSizeF(150, 150));
    EXPECT_EQ(navigator->cursorSize(), QSizeF(50, 40));
    EXPECT_EQ(navigator->cursorPosition(), QPointF(50, 55));
}

struct MappingCase {
    ZoomLevel level;
    QPointF normalizedToPreview;
    QPointF previewToImage; // of the preview point (10, 20)
    QPoint centre;
    QSize shownSize;
    QPointF clamped; // of the preview point (1200, -4)
};

TEST_F(NavigatorTest, ConversionsFollowTheShownPart)
{
    const std::vector<MappingCase> cases = {
        {ZoomLevel::RATIO_100, {500, 400}, {2510, 1620}, {3000, 2000}, {1000, 800}, {999, 0}},
        {ZoomLevel::RATIO_50, {500, 400}, {2020, 1240}, {1500, 1000}, {1000, 800}, {999, 0}},
        // Fitted: preview pixels count from the image's corner and nothing is clamped.
        {ZoomLevel::FIT, {489.9, 326.6}, {61.24, 122.47}, {490, 327}, {980, 653}, {1200, -4}},
    };
    for (const MappingCase& c : cases) {
        zoom().zoomUI(c.level);
        const QPointF toPreview = navigator->mapNormalizedToPreview({0.5, 0.5});
        EXPECT_NEAR(toPreview.x(), c.normalizedToPreview.x(), 0.05) << static_cast<int>(c.level);
        EXPECT_NEAR(toPreview.y(), c.normalizedToPreview.y(), 0.05) << static_cast<int>(c.level);
        const QPointF toImage = navigator->mapPreviewToImage({10, 20});
        EXPECT_NEAR(toImage.x(), c.previewToImage.x(), 0.01) << static_cast<int>(c.level);
        EXPECT_NEAR(toImage.y(), c.previewToImage.y(), 0.01) << static_cast<int>(c.level);
        EXPECT_EQ(navigator->visibleImageCentre(), c.centre) << static_cast<int>(c.level);
        EXPECT_EQ(navigator->zoomedImageRectSize(), c.shownSize) << static_cast<int>(c.level);
        EXPECT_EQ(navigator->clampToVisibleImage({1200, -4}), c.clamped) << static_cast<int>(c.level);
        // The centre of the shown part is the middle of the image, both ways.
        const QPointF middle = navigator->mapPreviewToNormalized(toPreview, false);
        EXPECT_NEAR(middle.x(), 0.5, 1e-4);
        EXPECT_NEAR(middle.y(), 0.5, 1e-4);
    }

    zoom().zoomUI(ZoomLevel::RATIO_50);
    EXPECT_EQ(navigator->mapPreviewToNormalized({-3000, 10000}, true), QPointF(0, 1));
    EXPECT_LT(navigator->mapPreviewToNormalized({-3000, 10000}, false).x(), 0);
    // A tenth of the diagonal: 721.1 image pixels, half of it in preview pixels.
    EXPECT_NEAR(navigator->mapNormalizedDistanceToPreview(0.1), 360.555, 1e-3);
    EXPECT_NEAR(navigator->mapPreviewDistanceToNormalized(360.555, 1), 0.1, 1e-6);
    EXPECT_EQ(navigator->mapPreviewDistanceToNormalized(-5, 1), 0);
    EXPECT_EQ(navigator->mapPreviewDistanceToNormalized(1e6, 0.5), 0.5);
}

} // namespace
} // namespace imageview_test
