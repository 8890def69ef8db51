// The loupe over the real logic loupe and zoom: one request per 40 ms at the
// latest cursor position, rectangles kept within the image (or an image
// smaller than the loupe in its middle), the pin states with their cursor,
// and the coarser render of images larger than the screen.
#include "ImageViewFixture.h"

#include "SubImageController.h"
#include "image/SubImageUIController.h"

#include <screenUtils/ScreenChangedWatcher.h>

#include <QCursor>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

using ui::image::SubImageUIController;

struct Request {
    Orv::Rect rect;
    bool halfScale;
};

// Long enough for a pending request to have run.
constexpr int kSettleMs = 4 * SubImageUIController::kThrottleMs;

class LoupeTest : public PreviewControllers {
protected:
    LoupeTest()
    {
        logic = std::make_shared<vel::plugin::logic::SubImageController>();
        loupe = std::make_unique<SubImageUIController>(logic, zoom(), watcher);
        requested = logic->rectLoadRequested.connect(
            [this](bool halfScale, const auto&) { requests.push_back({logic->getRect(), halfScale}); });
        showImage({6000, 4000}, {1000, 800});
        zoom().zoomUI(ZoomLevel::RATIO_100);
        loupe->updateLoupeSize({200, 100});
    }
    ~LoupeTest() override
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    // Shows the loupe and takes its first request, at the image's corner.
    void show()
    {
        loupe->setLoupeShown(true);
        ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; }));
        requests.clear();
    }
    // The rectangle requested for one cursor position; none when nothing was requested.
    std::optional<Orv::Rect> rectFor(QPoint cursor)
    {
        requests.clear();
        loupe->loadRect(cursor);
        QTest::qWait(kSettleMs);
        if (requests.empty())
            return std::nullopt;
        EXPECT_EQ(requests.size(), 1u);
        return requests.back().rect;
    }

    std::shared_ptr<vel::plugin::logic::SubImageController> logic;
    ui::screenUtils::ScreenChangedWatcher watcher;
    std::unique_ptr<SubImageUIController> loupe;
    boost::signals2::scoped_connection requested;
    std::vector<Request> requests;
};

TEST_F(LoupeTest, OneRequestPerPeriodAtTheLastPosition)
{
    // Hidden, the cursor asks for nothing.
    loupe->loadRect({3000, 2000});
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(requests.empty());

    QSignalSpy shown(loupe.get(), &SubImageUIController::loupeShownChanged);
    loupe->setLoupeShown(true);
    loupe->setLoupeShown(true);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(loupe->loupeShown());
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; }));
    EXPECT_EQ(requests[0].rect, Orv::Rect(0, 0, 200, 100));

    requests.clear();
    for (int i = 0; i < 10; ++i)
        loupe->loadRect({1000 + 10 * i, 2000});
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; }));
    QTest::qWait(kSettleMs);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rect, Orv::Rect(990, 1950, 200, 100));

    // Hiding drops what is pending.
    requests.clear();
    loupe->loadRect({3000, 2000});
    loupe->setLoupeShown(false);
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(shown.count(), 2);
}

// The pointer crossing the margin beside the image within one period: the
// position on the image that waits is still requested.
TEST_F(LoupeTest, APositionOffTheImageLeavesTheWaitingOneItsRequest)
{
    loupe->setLoupeShown(true);
    loupe->loadRect({-5, 10});
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; }));
    EXPECT_EQ(requests[0].rect, Orv::Rect(0, 0, 200, 100)) << "the corner asked for when shown";

    struct Crossing {
        QPoint on, off;
        Orv::Rect rect;
    };
    for (const Crossing& c : {Crossing{{3000, 2000}, {6000, 10}, Orv::Rect(2900, 1950, 200, 100)},
                              Crossing{{3100, 2000}, {10, -1}, Orv::Rect(3000, 1950, 200, 100)}}) {
        requests.clear();
        loupe->loadRect(c.on);
        loupe->loadRect(c.off);
        ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; })) << c.off.x() << "," << c.off.y();
        EXPECT_EQ(requests[0].rect, c.rect);
    }
}

// The loupe may be shown, and hovered, before its view has told it its
// size. An empty rectangle would stand for the whole image: the loupe asks
// for nothing, not even on an edit, until the size comes, and then asks for
// the rectangle around the position that waited.
TEST_F(LoupeTest, ALoupeWithoutASizeAsksOnceTheSizeComes)
{
    struct Case {
        const char* name;
        std::optional<QPoint> hovered;
        bool edited;
        Orv::Rect rect;
    };
    const Case cases[] = {
        {"shown, then an edit", std::nullopt, true, Orv::Rect(0, 0, 200, 100)},
        {"hovered", QPoint(3000, 2000), false, Orv::Rect(2900, 1950, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loupe->setLoupeShown(false);
        loupe->forgetShownRequest();
        loupe->updateLoupeSize(QSize());
        requests.clear();
        loupe->setLoupeShown(true);
        if (c.hovered)
            loupe->loadRect(*c.hovered);
        // The first request is made once the throttle has run.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !loupe->isLoading(); }));
        EXPECT_TRUE(requests.empty());
        if (c.edited) {
            loupe->reloadRect();
            EXPECT_TRUE(requests.empty()) << "an edit before the first request";
        }
        loupe->updateLoupeSize({200, 100});
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].rect, c.rect);
        loupe->updateLoupeSize({200, 100});
        EXPECT_EQ(requests.size(), 1u) << "asked once";
    }
}

struct EdgeCase {
    QPoint cursor;
    std::optional<Orv::Rect> rect;
};

TEST_F(LoupeTest, RectanglesStayWithinTheImage)
{
    show();
    const std::vector<EdgeCase> cases = {
        {{3000, 2000}, Orv::Rect(2900, 1950, 200, 100)},
        {{5950, 2000}, Orv::Rect(5800, 1950, 200, 100)},
        {{30, 20}, Orv::Rect(0, 0, 200, 100)},
        {{10, 3990}, Orv::Rect(0, 3900, 200, 100)},
        {{5999, 3999}, Orv::Rect(5800, 3900, 200, 100)},
        // Outside the zoomed image.
        {{6000, 10}, std::nullopt},
        {{-1, 10}, std::nullopt},
        {{10, 4000}, std::nullopt},
    };
    for (const EdgeCase& c : cases)
        EXPECT_EQ(rectFor(c.cursor), c.rect) << c.cursor.x() << "," << c.cursor.y();

    // Cursor positions are zoomed-image pixels.
    zoom().zoomUI(ZoomLevel::RATIO_50);
    EXPECT_EQ(rectFor({1501, 1000}), Orv::Rect(2902, 1950, 200, 100));

    // An image smaller than the loupe sits in its middle.
    zoom().setOriginalImageSize({150, 80});
    zoom().zoomUI(ZoomLevel::RATIO_100);
    EXPECT_EQ(rectFor({10, 10}), Orv::Rect(-25, -10, 200, 100));
}

// Photographs and loupes of odd sides: a side of an odd length has one
// pixel more after its centre than before it, and the rectangle still ends
// within the image, however near its far edge the pointer is.
TEST_F(LoupeTest, RectanglesOfOddSidesEndWithinTheImage)
{
    struct Case {
        QSize image;
        QSize loupe;
        QPoint cursor;
        Orv::Rect rect;
    };
    const Case cases[] = {
        // A loupe of an odd width over a photograph of 451 x 300.
        {{451, 300}, {209, 100}, {400, 223}, Orv::Rect(242, 173, 209, 100)},
        {{451, 300}, {209, 100}, {450, 299}, Orv::Rect(242, 200, 209, 100)},
        // The centre one pixel short of where the rectangle would end at the edge, and there.
        {{451, 300}, {209, 100}, {347, 150}, Orv::Rect(242, 100, 209, 100)},
        {{451, 300}, {209, 100}, {346, 150}, Orv::Rect(242, 100, 209, 100)},
        {{451, 300}, {209, 100}, {345, 150}, Orv::Rect(241, 100, 209, 100)},
        {{451, 300}, {209, 100}, {104, 50}, Orv::Rect(0, 0, 209, 100)},
        {{451, 300}, {209, 100}, {225, 150}, Orv::Rect(121, 100, 209, 100)},
        // Odd in both directions, and an even loupe over an odd photograph.
        {{601, 401}, {209, 101}, {600, 400}, Orv::Rect(392, 300, 209, 101)},
        {{601, 401}, {209, 101}, {300, 351}, Orv::Rect(196, 300, 209, 101)},
        {{451, 301}, {210, 100}, {450, 300}, Orv::Rect(241, 201, 210, 100)},
        // Narrower than the loupe: in its middle that way only.
        {{151, 300}, {209, 100}, {100, 299}, Orv::Rect(-29, 200, 209, 100)},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height() << " under a " << c.loupe.width()
                                        << "x" << c.loupe.height() << " loupe at " << c.cursor.x() << ","
                                        << c.cursor.y());
        showImage(c.image, {1000, 800});
        zoom().zoomUI(ZoomLevel::RATIO_100);
        loupe->updateLoupeSize(c.loupe);
        loupe->forgetShownRequest();
        requests.clear();
        loupe->loadRect(c.cursor);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !requests.empty(); }));
        const Orv::Rect& rect = requests.back().rect;
        EXPECT_EQ(rect, c.rect);
        if (c.image.width() >= c.loupe.width())
            EXPECT_LE(rect.x + rect.width, c.image.width());
        EXPECT_LE(rect.y + rect.height, c.image.height());
    }
}

TEST_F(LoupeTest, PanAddsUpWithinAPeriod)
{
    show();
    ASSERT_EQ(rectFor({3000, 2000}), Orv::Rect(2900, 1950, 200, 100));
    requests.clear();
    loupe->panLoupe({30, -10});
    loupe->panLoupe({20, -10});
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; }));
    QTest::qWait(kSettleMs);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rect, Orv::Rect(2950, 1930, 200, 100));
}

// A new photograph puts the loupe on the middle of what the preview shows of
// it. The application starts on a photograph before its loupe is in sight:
// showing the loupe then asks for that place, not for the image's corner.
TEST_F(LoupeTest, ANewPhotographOpensTheLoupeOnItsCentreAlsoWhenTheLoupeShowsLater)
{
    const Orv::Rect corner(0, 0, 200, 100);
    const Orv::Rect centre(2900, 1950, 200, 100);
    struct Case {
        const char* name;
        bool shownAtTheOpening;
        // After the opening and before the loupe shows: the zoom halves
        // (the place is a point of the image, not of the preview).
        bool zoomedOut;
        // The pointer over the preview as the loupe shows.
        std::optional<QPoint> cursor;
        Orv::Rect first;
    };
    const Case cases[] = {
        {"shown at the opening", true, false, std::nullopt, centre},
        {"shown after it", false, false, std::nullopt, centre},
        {"shown after it at another zoom", false, true, std::nullopt, centre},
        {"the pointer goes first", false, false, QPoint(1000, 2000), Orv::Rect(900, 1950, 200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loupe->setLoupeShown(false);
        zoom().zoomUI(ZoomLevel::RATIO_100);
        loupe->setLoupeShown(c.shownAtTheOpening);
        QTest::qWait(kSettleMs);
        requests.clear();
        loupe->centreOnNewImage({3000, 2000});
        if (c.zoomedOut)
            zoom().zoomUI(ZoomLevel::RATIO_50);
        loupe->setLoupeShown(true);
        if (c.cursor)
            loupe->loadRect(*c.cursor);
        ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; }));
        EXPECT_EQ(requests[0].rect, c.first);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !loupe->isLoading(); }));
    }

    // Only the first showing after the opening: the loupe shown again later
    // starts at the corner, as it always did.
    loupe->setLoupeShown(false);
    requests.clear();
    loupe->setLoupeShown(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; }));
    EXPECT_EQ(requests[0].rect, corner);

    // A place off the image keeps nothing.
    loupe->setLoupeShown(false);
    loupe->centreOnNewImage({3000, 2000});
    loupe->centreOnNewImage({-1, 2000});
    requests.clear();
    loupe->setLoupeShown(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; }));
    EXPECT_EQ(requests[0].rect, corner);
}

// A pointer resting on the preview hovers again with every frame drawn:
// the rectangle last asked for is not asked again while its renders stand
// for what the loupe shows.
TEST_F(LoupeTest, TheRectangleAskedForIsAskedAgainOnlyOnceItsRenderIsLost)
{
    show();
    ASSERT_EQ(rectFor({3000, 2000}), Orv::Rect(2900, 1950, 200, 100));
    EXPECT_EQ(rectFor({3000, 2000}), std::nullopt);
    EXPECT_EQ(rectFor({3010, 2000}), Orv::Rect(2910, 1950, 200, 100));
    // A new photograph, or a render that ended empty.
    loupe->forgetShownRequest();
    EXPECT_EQ(rectFor({3010, 2000}), Orv::Rect(2910, 1950, 200, 100));
    // An edit renders it again, and the next hover there asks for nothing.
    requests.clear();
    loupe->reloadRect();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(rectFor({3010, 2000}), std::nullopt);
}

// A crop whose render was interrupted ends empty, and nothing else asks for
// it again once the opening's renders are done: the shown loupe asks again,
// a few times in a row at most, and the pointer resting there asks after
// that; a drawn crop starts the count afresh, and a hidden loupe asks nothing.
TEST_F(LoupeTest, AnEmptyCropIsAskedForAgainAFewTimesAtMost)
{
    show();
    ASSERT_EQ(rectFor({3000, 2000}), Orv::Rect(2900, 1950, 200, 100));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int retry = 0; retry < SubImageUIController::kEmptyCropRetries; ++retry) {
            requests.clear();
            loupe->cropRendered(retry % 2 == 1, false);
            ASSERT_EQ(requests.size(), 1u) << "retry " << retry;
            EXPECT_EQ(requests.back().rect, Orv::Rect(2900, 1950, 200, 100));
        }
        requests.clear();
        loupe->cropRendered(false, false);
        EXPECT_TRUE(requests.empty()) << "an empty crop once too often";
        // What the loupe shows is not that crop: the pointer there asks again.
        EXPECT_EQ(rectFor({3000, 2000}), Orv::Rect(2900, 1950, 200, 100)) << "hover after the empty crops";
        requests.clear();
        loupe->cropRendered(true, true);
        EXPECT_TRUE(requests.empty()) << "a drawn crop";
    }
    loupe->setLoupeShown(false);
    requests.clear();
    loupe->cropRendered(false, false);
    EXPECT_TRUE(requests.empty()) << "hidden";
}

// The finished window waits while the loupe loads: from the moment it shows
// until its first request is made, and then while crops that the engine took
// on for a request are still to come. A request the engine did not take on
// (no image, a page out of view, nobody listening) holds nothing back.
TEST_F(LoupeTest, LoadingWhileTheCropsTheEngineTookOnAreOnTheirWay)
{
    using Crop = vel::plugin::logic::ISubImageController::Crop;
    struct Case {
        const char* name;
        unsigned taken;
        // Each crop as it arrives (input or not), and whether the loupe is still loading then.
        std::vector<std::pair<bool, bool>> arrivals;
    };
    const Case cases[] = {
        {"both, the output first", Crop::OutputCrop | Crop::InputCrop, {{false, true}, {true, false}}},
        {"both, the input first", Crop::OutputCrop | Crop::InputCrop, {{true, true}, {false, false}}},
        {"the output only (a merge page)", Crop::OutputCrop, {{true, true}, {false, false}}},
        {"none taken on", Crop::NoCrop, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boost::signals2::scoped_connection takesCrops = logic->rectLoadRequested.connect([&](bool, const auto&) {
            for (const Crop crop : {Crop::OutputCrop, Crop::InputCrop})
                if (c.taken & crop)
                    logic->cropOnItsWay(crop);
        });
        loupe->setLoupeShown(false);
        requests.clear();
        loupe->setLoupeShown(true);
        EXPECT_TRUE(loupe->isLoading()) << "its first request is still to be made";
        ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; }));
        EXPECT_EQ(loupe->isLoading(), c.taken != Crop::NoCrop);
        for (const auto& [input, stillLoading] : c.arrivals) {
            loupe->cropRendered(input);
            EXPECT_EQ(loupe->isLoading(), stillLoading) << "after the " << (input ? "input" : "output") << " crop";
        }
        // An edit asks again.
        loupe->reloadRect();
        EXPECT_EQ(loupe->isLoading(), c.taken != Crop::NoCrop) << "reloaded";
    }
}

// A request nobody heard (the engine does not listen while an image loads)
// is rendered by the engine once it listens: the loupe waits for those crops
// from then on, not only for the crops of a request as it is made.
TEST_F(LoupeTest, CropsSetOnTheirWayAfterTheRequestAreWaitedFor)
{
    using Crop = vel::plugin::logic::ISubImageController::Crop;
    show();
    ASSERT_FALSE(loupe->isLoading()) << "nobody took the request on";
    logic->cropOnItsWay(Crop::OutputCrop);
    logic->cropOnItsWay(Crop::InputCrop);
    EXPECT_TRUE(loupe->isLoading());
    loupe->cropRendered(false);
    EXPECT_TRUE(loupe->isLoading()) << "the input crop is still to come";
    loupe->cropRendered(true);
    EXPECT_FALSE(loupe->isLoading());
    // Hidden, it waits for nothing.
    loupe->setLoupeShown(false);
    logic->cropOnItsWay(Crop::OutputCrop);
    EXPECT_FALSE(loupe->isLoading());
}

// A loupe that hides stops loading at once, and says so: the crops it asked
// for may still come, but nothing waits for them.
TEST_F(LoupeTest, AHiddenLoupeIsNotLoading)
{
    using Crop = vel::plugin::logic::ISubImageController::Crop;
    boost::signals2::scoped_connection takesCrops = logic->rectLoadRequested.connect(
        [this](bool, const auto&) { logic->cropOnItsWay(Crop::OutputCrop); });
    QSignalSpy loading(loupe.get(), &SubImageUIController::loadingChanged);
    show();
    ASSERT_TRUE(loupe->isLoading());
    EXPECT_EQ(loading.count(), 1);
    loupe->setLoupeShown(false);
    EXPECT_FALSE(loupe->isLoading());
    EXPECT_EQ(loading.count(), 2);
    loupe->cropRendered(false);
    EXPECT_FALSE(loupe->isLoading());
    EXPECT_EQ(loading.count(), 2);
    // Shown again it asks again, and loads until that crop has come.
    loupe->setLoupeShown(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return requests.size() == 1; }));
    EXPECT_TRUE(loupe->isLoading());
    loupe->cropRendered(false);
    EXPECT_FALSE(loupe->isLoading());
    EXPECT_EQ(loading.count(), 4);
}

TEST_F(LoupeTest, PinnedLoupeOnlyReloads)
{
    show();
    ASSERT_TRUE(rectFor({3000, 2000}));
    QSignalSpy pinChanged(loupe.get(), &SubImageUIController::pinStateChanged);

    // Requested still follows the cursor; the next press pins.
    loupe->setPinState(SubImageUIController::Requested);
    EXPECT_EQ(rectFor({1000, 1000}), Orv::Rect(900, 950, 200, 100));
    loupe->pinIfNeeded();
    EXPECT_EQ(loupe->pinState(), SubImageUIController::Pinned);
    loupe->pinIfNeeded();
    EXPECT_EQ(pinChanged.count(), 2);

    EXPECT_EQ(rectFor({3000, 2000}), std::nullopt);
    requests.clear();
    loupe->panLoupe({50, 50});
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(requests.empty());
    // An edit renders the pinned spot again, at once.
    loupe->reloadRect();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rect, Orv::Rect(900, 950, 200, 100));

    loupe->setPinState(SubImageUIController::Unpinned);
    loupe->setPinState(SubImageUIController::Unpinned);
    EXPECT_EQ(pinChanged.count(), 4);
    EXPECT_EQ(rectFor({3000, 2000}), Orv::Rect(2900, 1950, 200, 100));
}

TEST_F(LoupeTest, PinCursorIsShownOnce)
{
    loupe->setPinState(SubImageUIController::Requested);
    const QCursor* cursor = QGuiApplication::overrideCursor();
    ASSERT_NE(cursor, nullptr);
    // The icon above a transparent half: the pin's point is the hot spot.
    const QImage picture = cursor->pixmap().toImage();
    EXPECT_EQ(picture.size(), QSize(16, 32));
    EXPECT_EQ(picture.pixelColor(8, 24).alpha(), 0);
    EXPECT_GT(picture.pixelColor(8, 8).alpha(), 0);

    // Asking again does not stack a second cursor.
    loupe->setPinState(SubImageUIController::Requested);
    loupe->setPinState(SubImageUIController::Unpinned);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Someone else's cursor is left alone.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    loupe->setPinState(SubImageUIController::Pinned);
    loupe->pinIfNeeded();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    loupe->setPinState(SubImageUIController::Requested);
    loupe->pinIfNeeded();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST_F(LoupeTest, ImagesLargerThanTheScreenRenderCoarser)
{
    show();
    EXPECT_FALSE(loupe->imageLargerThanScreen());
    QWindow window;
    window.setObjectName("loupeTestWindow");
    ASSERT_TRUE(watcher.startMonitoring("loupeTestWindow"));
    EXPECT_TRUE(loupe->imageLargerThanScreen());
    rectFor({3000, 2000});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].halfScale);

    zoom().setOriginalImageSize({1920, 1080});
    EXPECT_FALSE(loupe->imageLargerThanScreen());
    zoom().setOriginalImageSize({1920, 1081});
    EXPECT_TRUE(loupe->imageLargerThanScreen());
}

} // namespace
} // namespace imageview_test
