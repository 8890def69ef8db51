// The image providers of the views: the HSL slider gradients, the engine's
// thumbnails of presets, filters and last edits, the filmstrip's merge
// input thumbnails, and the refresh of thumbnails after an edit.

#include "OpenSaveFixture.h"

#include "IHdrProcessingEngine.h"
#include "interfaces/IPresetsController.h"
#include "image/AsyncImageResponse.h"
#include "preset/AsyncPixmapProvider.h"
#include "image/HSLImageProvider.h"
#include "preset/ImageRefreshController.h"
#include "image/InputImageThumbnailProvider.h"

#include <orv/PixelData.h>

#include <testsupport/QtMessageCapture.h>

#include <QColor>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QThread>
#include <map>

namespace {

using namespace imageview_test;
using ui::image::AsyncImageResponse;
using vel::plugin::logic::ImageType;
using vel::plugin::logic::ProcessingResults;

// ---- HSL slider gradients ----------------------------------------------------

// How far the hue at that place is from the expected one, round the circle.
int hueOff(const QImage& image, int x, int expected)
{
    // The remainder of the difference can be the long way round: a measured 358 against an
    // expected 2 gives 356, and the shorter arc is 4. Row 4 lies in the middle of the 8 pixel high
    // image.
    const int off = std::abs(image.pixelColor(x, 4).hslHue() - expected) % 360;
    return std::min(off, 360 - off);
}

TEST(HslGradients, TheChannelsHueInTheMiddleAndItsOppositeAtTheEnds)
{
    ui::image::HSLImageProvider provider;
    const struct {
        const char* id;
        int middle;
        // An id whose hue is not a number reads as hue 0.
        int ends;
    } cases[] = {{"Hue#0", 0, 180}, {"Hue#300", 300, 120}, {"Hue#x", 0, 180}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.id);
        QSize size;
        const QImage image = provider.requestImage(test.id, &size, QSize(500, 40));
        ASSERT_EQ(image.size(), QSize(111, 8)) << "the template's own size, whatever is asked for";
        EXPECT_EQ(size, image.size());
        EXPECT_LE(hueOff(image, 55, test.middle), 4);
        EXPECT_LE(hueOff(image, 0, test.ends), 4);
        EXPECT_LE(hueOff(image, 110, test.ends), 4);
        // This fixes the direction of the gradient. From the middle at 55 to the end at 110 the
        // hue turns by 180 degrees, so 14 pixels make about 46, and the tolerance is a little
        // wider than at the other points.
        EXPECT_LE(hueOff(image, 69, test.middle + 45), 6);
    }
}

TEST(HslGradients, SaturationAndLightnessRunThroughTheChannelsColour)
{
    ui::image::HSLImageProvider provider;
    QSize size;
    const QImage saturation = provider.requestImage("Saturation#00ff00", &size, {});
    ASSERT_EQ(saturation.size(), QSize(111, 8));
    // Saturation runs from grey at the left to the full colour at the right, so the channels must
    // nearly agree here.
    const QColor grey = saturation.pixelColor(0, 4);
    EXPECT_LT(std::abs(grey.red() - grey.green()), 10) << "the grey of the low end";
    const QColor green = saturation.pixelColor(110, 4);
    EXPECT_GT(green.green(), 200);
    EXPECT_LT(green.red(), 30);

    const QImage lightness = provider.requestImage("Luminance#00ff00", &size, {});
    ASSERT_EQ(lightness.size(), QSize(111, 8));
    EXPECT_LT(lightness.pixelColor(0, 4).lightness(), 10);
    // Lightness passes from black through the pure colour in the middle to white, so the colour is
    // looked for at pixel 56 of 111.
    EXPECT_GT(lightness.pixelColor(56, 4).green(), 200);
    EXPECT_LT(lightness.pixelColor(56, 4).red(), 40);
    EXPECT_GT(lightness.pixelColor(110, 4).lightness(), 240);

    // An unknown kind gives a null image, and the size left over from the call before is
    // overwritten with 0 by 0.
    EXPECT_TRUE(provider.requestImage("Brightness#00ff00", &size, {}).isNull());
    EXPECT_EQ(size, QSize(0, 0));
}

// ---- Engine thumbnails --------------------------------------------------------

std::shared_ptr<Orv::PixelData> pixels(int width, int height, std::uint8_t value = 90)
{
    // Three bytes per pixel with one value give a uniform grey. The fill goes row by row, so it
    // does not rely on rows lying next to each other in memory.
    auto data = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, width, height, "");
    for (int y = 0; y < height; ++y)
        std::fill_n(data->Row<std::uint8_t>(y), std::size_t(width) * 3, value);
    return data;
}

ProcessingResults result(const std::string& id, std::int64_t version, std::shared_ptr<Orv::PixelData> data)
{
    ProcessingResults results;
    results.type = ImageType::Temporary;
    results.id = id;
    // The version travels as the sequence number, which a response compares with the lowest one it
    // accepts.
    results.sequenceNumber = static_cast<std::uint64_t>(version);
    results.pixelData = std::move(data);
    return results;
}

QImage imageOf(const QQuickImageResponse& response)
{
    // The caller owns the factory that textureFactory() returns. A response without an image
    // returns null, which becomes a null QImage here.
    std::unique_ptr<QQuickTextureFactory> factory(response.textureFactory());
    return factory ? factory->image() : QImage();
}

// Records the names it is asked for.
class Presets : public ui::preset::IPresetsController {
public:
    Orv::Dictionary presetParameters(const QString& name) const override
    {
        // The method is const, so the list is mutable. The name is recorded before the lookup, and
        // an unknown name gives an empty dictionary.
        asked.push_back(name);
        const auto found = stored.find(name);
        return found == stored.end() ? Orv::Dictionary() : found->second;
    }
    mutable std::vector<QString> asked;
    std::map<QString, Orv::Dictionary> stored;
};

class Thumbnails : public OpenSave {
protected:
    bool finished(QQuickImageResponse& response)
    {
        // The spy starts only now, so this works for a finish that arrives through the event loop,
        // even when the result was announced just before the call. A finish emitted earlier would
        // be missed. More than one finish counts as a failure.
        QSignalSpy spy(&response, &QQuickImageResponse::finished);
        return waitUntil([&] { return spy.count() > 0; }) && spy.count() == 1;
    }
    std::shared_ptr<Presets> presets = std::make_shared<Presets>();
};

TEST_F(Thumbnails, AResponseTakesOnlyItsOwnIdAndNoOlderResult)
{
    // The last argument is the lowest version the response takes.
    AsyncImageResponse response("thumbnail-image_1_a", QSize(40, 40), *engine, 1000);
    QSignalSpy done(&response, &QQuickImageResponse::finished);
    auto broken = pixels(80, 40);
    broken->Status = Orv::kPixelDataStatusEmpty;
    // Each of these four fails on one point alone: a different id, version 999 below 1000, pixels
    // whose status is empty, and no pixels at all.
    engine->resultReady(result("thumbnail-image_1_b", 2000, pixels(80, 40)));
    engine->resultReady(result("thumbnail-image_1_a", 999, pixels(80, 40)));
    engine->resultReady(result("thumbnail-image_1_a", 1000, broken));
    engine->resultReady(result("thumbnail-image_1_a", 1000, nullptr));
    // Gives a finish that was wrongly queued the chance to show before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(response.textureFactory(), nullptr);

    engine->resultReady(result("thumbnail-image_1_a", 1000, pixels(80, 40)));
    ASSERT_TRUE(done.wait(5000));
    // 80 by 40 fitted into 40 by 40 is halved to 40 by 20.
    EXPECT_EQ(imageOf(response).size(), QSize(40, 20)) << "scaled into the asked size, aspect kept";
    // A newer version with the right id would be acceptable, but a response finishes once and
    // ignores what follows.
    engine->resultReady(result("thumbnail-image_1_a", 3000, pixels(80, 40)));
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 1);
}

TEST_F(Thumbnails, WithoutAnAskedSizeTheEnginesBufferIsShownAsItIs)
{
    AsyncImageResponse response("id", QSize(), *engine, 5);
    auto data = pixels(30, 20, 200);
    engine->resultReady(result("id", 5, data));
    ASSERT_TRUE(finished(response));
    const QImage image = imageOf(response);
    EXPECT_EQ(image.size(), QSize(30, 20));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(200, 200, 200));
}

TEST_F(Thumbnails, TwoRequestsOfOneIdFinishWithTheLaterRender)
{
    AsyncImageResponse first("id", QSize(), *engine, 10);
    AsyncImageResponse second("id", QSize(), *engine, 20);
    // Set up before any result is announced, because waiting for the first response runs the event
    // loop, and a wrong finish of the second would otherwise go unseen.
    QSignalSpy secondDone(&second, &QQuickImageResponse::finished);
    // Version 10 satisfies the first response but is below the 20 that the second one waits for.
    engine->resultReady(result("id", 10, pixels(4, 4)));
    ASSERT_TRUE(finished(first));
    EXPECT_EQ(secondDone.count(), 0);
    engine->resultReady(result("id", 20, pixels(4, 4)));
    ASSERT_TRUE(secondDone.wait(5000));
}

// At once, without an event loop: a reader that ends cancels what it still
// waits for and deletes only responses that have finished.
TEST_F(Thumbnails, ACancelledResponseFinishesAtOnceWithoutAnImageAndTakesNoResult)
{
    AsyncImageResponse response("id", QSize(), *engine, 1);
    QSignalSpy done(&response, &QQuickImageResponse::finished);
    response.cancel();
    EXPECT_EQ(done.count(), 1);
    // Id and version would both fit, so the cancel alone keeps this result out.
    engine->resultReady(result("id", 2, pixels(4, 4)));
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(response.textureFactory(), nullptr);
}

TEST_F(Thumbnails, ProviderRendersPresetsFiltersAndLastEditsOfTheOpenImage)
{
    const fs::path photo = generate(folder / "thumb", "jpeg", "8");
    // The provider renders the image that is open, so opening has to be complete before the first
    // request.
    controller->setFilesPath({urlOf(photo)});
    ASSERT_TRUE(opened(urlOf(photo)));
    std::vector<int> lastEditIds;
    ui::image::AsyncPixmapProvider provider(
        engine, presets,
        [&lastEditIds](int id) {
            // The empty dictionary stands for a last edit without corrections; the test needs just
            // the id the callback was given.
            lastEditIds.push_back(id);
            return Orv::Dictionary();
        },
        corrections);

    // Asked for on a loading thread of its own, as QML does.
    struct Loader : QThread {
        ~Loader() override
        {
            // A QThread must not be destroyed while it runs, so its event loop is ended and waited
            // for, also when an assertion leaves the test early.
            quit();
            wait();
        }
    } loader;
    QObject onLoader;
    // The object's thread decides where the calls invoked on it run, so this moves requests and
    // releases to the loading thread.
    onLoader.moveToThread(&loader);
    loader.start();
    struct Request {
        std::unique_ptr<QQuickImageResponse> response;
        // Finishing may be signalled on another thread than the one that polls, hence the atomic.
        // The connected lambda keeps its own share, so the counter stays valid when the Request is
        // moved or gone.
        std::shared_ptr<std::atomic<int>> finishedCount = std::make_shared<std::atomic<int>>(0);
    };
    const auto request = [&](const QString& id) {
        Request made;
        // The blocking connection holds this thread until the lambda has run, which makes the
        // captured references to locals valid. It would deadlock if called from the loading thread
        // itself.
        QMetaObject::invokeMethod(
            &onLoader,
            [&] {
                made.response.reset(provider.requestImageResponse(id, {64, 64}));
                // Connected in the same call as the request, before the loading thread returns to
                // its event loop, so a finish delivered by that loop is counted.
                QObject::connect(made.response.get(), &QQuickImageResponse::finished,
                                 [count = made.finishedCount] { ++*count; });
            },
            Qt::BlockingQueuedConnection);
        return made;
    };
    const auto release = [&](Request& made) {
        // The response is destroyed on the thread that created it.
        QMetaObject::invokeMethod(&onLoader, [&] { made.response.reset(); }, Qt::BlockingQueuedConnection);
    };
    // The number picks the source of the correction: 1 asks the presets, 4 asks the last-edit
    // callback, and 3 asks neither. The rest is the name, which may contain an underscore of its
    // own.
    for (const QString id : {"thumbnail-image_1_My%20Preset", "thumbnail-image_3_Some_Filter", "thumbnail-image_4_x"}) {
        SCOPED_TRACE(id.toStdString());
        Request made = request(id);
        ASSERT_TRUE(waitUntil([&] { return *made.finishedCount > 0; }));
        const QImage image = imageOf(*made.response);
        EXPECT_EQ(std::max(image.width(), image.height()), 64);
        // The longer side fills the 64 pixels, so the result is 64 by 48, and 64 * 3 equals 48 *
        // 4.
        EXPECT_EQ(image.width() * 3, image.height() * 4) << "the photograph's 4:3";
        release(made);
    }
    // The name was percent-decoded before the lookup.
    EXPECT_EQ(presets->asked, std::vector<QString>{"My Preset"});
    // The "x" is no number and reached the callback as 0.
    EXPECT_EQ(lastEditIds, std::vector<int>{0});

    // Ids that cannot be resolved must still finish, or the QML image would wait for ever; they
    // carry no texture and do not reach the presets.
    for (const QString id : {"thumbnail-image_9_x", "no-thumbnail"}) {
        Request made = request(id);
        ASSERT_TRUE(waitUntil([&] { return *made.finishedCount > 0; }));
        EXPECT_EQ(made.response->textureFactory(), nullptr);
        release(made);
    }
    EXPECT_EQ(presets->asked.size(), 1u);
}

// ---- Merge input thumbnails ---------------------------------------------------

// Records the thumbnails asked for; renders nothing.
class MergeEngine : public vel::plugin::logic::IHdrProcessingEngine {
public:
    std::uint64_t processOutputImage(std::int32_t, Orv::Dictionary, const Orv::Dictionary&,
                                     std::shared_ptr<Orv::Progress>) override
    {
        return 0;
    }
    void processFullScaleOutputImage(Orv::Dictionary, std::shared_ptr<Orv::Progress>) override {}
    void prepareResultImage(std::shared_ptr<Orv::Progress>, const Orv::Dictionary&, std::int32_t) override {}
    void stop() override {}
    std::shared_ptr<vel::plugin::logic::IImageContainer> getImageContainer() override { return nullptr; }
    std::shared_ptr<vel::plugin::logic::IZoomController> getZoomController() override { return nullptr; }
    std::shared_ptr<vel::plugin::logic::INavigatorController> getNavigatorController() override { return nullptr; }
    std::shared_ptr<vel::plugin::logic::ISubImageController> getSubImageController() override { return nullptr; }
    Orv::Size getFullOutputSize() override { return {}; }
    vel::plugin::logic::MergeImagesData setMergeImages(const std::vector<std::string>&,
                                                       const std::shared_ptr<Orv::Progress>&) override
    {
        return {};
    }
    bool setSingleImage(Orv::Image&) override { return false; }
    bool isHdrSourceName(const std::string&) override { return false; }
    void setMergePreviewsShown(bool) override {}
    void requestInputThumbnail(const std::string& id, std::int32_t index, const Orv::Size& size,
                               std::uint64_t version) override
    {
        // Returns without an answer, so a row stays in flight until the test calls answer(), and
        // the test decides when and in what order renders end.
        sent.push_back({id, index, size, version});
    }
    void setUsePreProcessedImage(bool) override {}
    Orv::ColorSpace* getInputColorProfile() override { return nullptr; }

    struct Sent {
        std::string id;
        std::int32_t index;
        Orv::Size size;
        std::uint64_t version;
    };
    // Never cleared, so it shows the whole order of sending, and back() is the latest request. The
    // short form of answer() needs at least one entry.
    std::vector<Sent> sent;
    // Announces the render of the last request, with or without pixels.
    void answer(bool rendered = true, std::string id = {}) { answer(sent.back(), rendered, std::move(id)); }
    // Announces the render of that request.
    void answer(Sent request, bool rendered = true, std::string id = {})
    {
        // The request is a copy, so it stays valid when the announcement makes the provider send
        // its next row and the vector grows.
        ProcessingResults results;
        results.type = ImageType::HdrInputImageThumbnail;
        results.id = id.empty() ? request.id : id;
        results.sequenceNumber = request.version;
        if (rendered)
            results.pixelData = pixels(8, 6);
        // Emitted directly, so the next row has been sent by the time answer() returns; the tests
        // read the list without running the event loop.
        resultReady(results);
    }
};

class MergeThumbnails : public ::testing::Test {
protected:
    std::unique_ptr<QQuickImageResponse> request(const QString& id)
    {
        std::unique_ptr<QQuickImageResponse> response(image->requestImageResponse(id, QSize(60, 40)));
        // Lets a request that is passed on through the event loop reach the provider before the
        // test looks at the engine.
        QCoreApplication::processEvents();
        return response;
    }
    std::vector<std::string> sentRows() const
    {
        std::vector<std::string> rows;
        for (const auto& sent : engine->sent)
            rows.push_back(sent.id);
        return rows;
    }

    std::shared_ptr<MergeEngine> engine = std::make_shared<MergeEngine>();
    ui::image::InputImageThumbnailProvider provider{engine};
    QQmlEngine qml;
    // The QML engine owns the image provider, so this is a plain pointer. Its initializer uses
    // provider and qml and therefore has to be declared after both.
    ui::image::InputImageThumbnailProvider::ImageProvider* image = [this] {
        provider.registerProvider(qml, "mergeInputImageThumbnail");
        return static_cast<ui::image::InputImageThumbnailProvider::ImageProvider*>(
            qml.imageProvider("mergeInputImageThumbnail"));
    }();
};

TEST_F(MergeThumbnails, TheRowNearestTheMiddleGoesFirstOneAtATime)
{
    EXPECT_EQ(qml.rootContext()->contextProperty("mergeInputImageThumbnailProvider").value<QObject*>(), &provider);
    // An id is the row, a slash and the image's index in the engine: "1/4" is row 1 showing image
    // 4.
    auto one = request("1/4");
    auto three = request("3/6");
    EXPECT_TRUE(engine->sent.empty()) << "no middle row yet";
    provider.setMiddleVisibleIndex(2);
    EXPECT_TRUE(engine->sent.empty()) << "the middle row has not been asked for";
    // Row 2 is the middle row, so its request starts the queue, and rows 1 and 3 wait although
    // they were asked for earlier.
    auto two = request("2/5");
    ASSERT_EQ(sentRows(), std::vector<std::string>{"2"});
    EXPECT_EQ(engine->sent.back().index, 5);
    EXPECT_EQ(engine->sent.back().size, Orv::Size(60, 40));

    engine->answer();
    // Rows 1 and 3 are both one step from row 2, and 3 is taken first.
    EXPECT_EQ(sentRows(), (std::vector<std::string>{"2", "3"})) << "equal distances: the larger row";
    QSignalSpy twoDone(two.get(), &QQuickImageResponse::finished);
    EXPECT_TRUE(twoDone.wait(5000));
    // The first of these ends row 3 and sends row 1; the second ends row 1 and leaves the queue
    // empty.
    engine->answer();
    engine->answer();
    EXPECT_EQ(sentRows(), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(engine->sent.back().index, 4);
    auto four = request("4/7");
    // Row 4 is not the middle row, but the waiting for that row applies only to the start of a
    // series.
    EXPECT_EQ(engine->sent.size(), 4u) << "the queue had emptied: a new row goes at once";
}

TEST_F(MergeThumbnails, AFailedRenderOrAStrangeIdDoesNotStopTheQueue)
{
    provider.setMiddleVisibleIndex(0);
    auto zero = request("0/0");
    auto one = request("1/1");
    auto two = request("2/2");
    ASSERT_EQ(sentRows(), std::vector<std::string>{"0"});
    // If a failed render did not end its row, the rows behind it would never be sent.
    engine->answer(false);
    EXPECT_EQ(sentRows(), (std::vector<std::string>{"0", "1"})) << "a render without pixels ends its row";
    // Row 1 is in flight here, so an unknown id must not let row 2 go.
    engine->answer(true, "not-a-row");
    EXPECT_EQ(engine->sent.size(), 2u) << "an id that is not the row in flight frees none";
    engine->answer();
    EXPECT_EQ(sentRows(), (std::vector<std::string>{"0", "1", "2"})) << "the row in flight ends and the next goes";
}

TEST_F(MergeThumbnails, ARenderSentBeforeAResetFreesNoRowAskedForSince)
{
    // A series whose middle row is in flight when a new series comes.
    provider.setMiddleVisibleIndex(0);
    auto before = request("0/0");
    ASSERT_EQ(sentRows(), std::vector<std::string>{"0"});
    // Copied now, because back() will be another request by the time this one is answered.
    const auto stale = engine->sent.back();
    provider.reset();
    // The reset put the middle index back, so it has to be set again before the new series can
    // start.
    provider.setMiddleVisibleIndex(1);
    auto one = request("1/1");
    auto zero = request("0/0");
    // Row 1 goes at once although the old row 0 was never answered: the reset also frees the place
    // in flight.
    ASSERT_EQ(sentRows(), (std::vector<std::string>{"0", "1"}));
    QSignalSpy zeroDone(zero.get(), &QQuickImageResponse::finished);
    // The old series' render comes late: row 0 of the new one still waits.
    engine->answer(stale);
    EXPECT_EQ(sentRows(), (std::vector<std::string>{"0", "1"})) << "nothing goes before row 1's render";
    engine->answer();
    ASSERT_EQ(sentRows(), (std::vector<std::string>{"0", "1", "0"})) << "row 0 of the new series is rendered";
    engine->answer();
    EXPECT_TRUE(zeroDone.wait(5000));
    // textureFactory() hands over ownership, so the result is kept in a smart pointer.
    const std::unique_ptr<QQuickTextureFactory> picture(zero->textureFactory());
    EXPECT_NE(picture, nullptr) << "row 0 shows its picture";
}

TEST_F(MergeThumbnails, ARowAskedForAgainWhileInFlightIsRenderedOnceMore)
{
    provider.setMiddleVisibleIndex(0);
    auto first = request("0/3");
    ASSERT_EQ(engine->sent.size(), 1u);
    // The same row and index while the first render is still out: it queues a second render and
    // does not share the first.
    auto again = request("0/3");
    QSignalSpy againDone(again.get(), &QQuickImageResponse::finished);
    engine->answer();
    ASSERT_EQ(engine->sent.size(), 2u);
    EXPECT_EQ(engine->sent.back().id, "0");
    // The render of the first request must not finish the second response; the next answer does.
    EXPECT_EQ(againDone.count(), 0);
    engine->answer();
    EXPECT_TRUE(againDone.wait(5000));
    EXPECT_EQ(engine->sent.size(), 2u);
}

TEST_F(MergeThumbnails, MiddleIndexAndResetEmitOnlyOnAChange)
{
    QSignalSpy changed(&provider, &ui::image::InputImageThumbnailProvider::middleVisibleIndexChanged);
    // A new provider already has the index -1, so this reset changes nothing.
    provider.reset();
    EXPECT_EQ(changed.count(), 0);
    // -2 differs from the initial -1 and is signalled once; setting it again is not.
    provider.setMiddleVisibleIndex(-2);
    provider.setMiddleVisibleIndex(-2);
    EXPECT_EQ(changed.count(), 1);
    auto zero = request("0/0");
    auto five = request("5/5");
    EXPECT_TRUE(engine->sent.empty()) << "the middle row was never asked for";
    provider.reset();
    // The reset from -2 to -1 is the second change, and the signal carries the new index.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toInt(), -1);
    EXPECT_EQ(provider.middleVisibleIndex(), -1);

    provider.setMiddleVisibleIndex(0);
    // Both parts read as 0, which makes this the middle row, so it is sent at once with index 0.
    auto notANumber = request("x/y");
    ASSERT_EQ(sentRows(), std::vector<std::string>{"0"}) << "rows that are no numbers read as 0";
    EXPECT_EQ(engine->sent.back().index, 0);
}

// ---- Refresh of thumbnails ----------------------------------------------------

// An item that tells how many receivers its destroyed signal has.
class Item : public QObject {
public:
    // QObject::receivers() is protected, so counting connections takes a subclass.
    int destroyedReceivers() const { return receivers(SIGNAL(destroyed(QObject*))); }
};

TEST_F(Thumbnails, AThumbnailReloadsOnlyWhenItsCorrectionChanged)
{
    const fs::path photo = generate(folder / "refresh", "jpeg", "8");
    controller->setFilesPath({urlOf(photo)});
    ASSERT_TRUE(opened(urlOf(photo)));
    presets->stored["Mine"].SetValueForKey("Contrast", Orv::Value(10));
    ui::image::ImageRefreshController refresh(presets, corrections);
    Item custom;
    // An item not seen before always reloads. After that the answer depends on whether the
    // correction differs from the remembered one.
    EXPECT_TRUE(refresh.updateCorrection(&custom, "thumbnail-image_1_Mine"));
    EXPECT_FALSE(refresh.updateCorrection(&custom, "thumbnail-image_1_Mine"));
    // The source string stays the same; only the preset's content changes, and that alone must
    // cause a reload.
    presets->stored["Mine"].SetValueForKey("Contrast", Orv::Value(20));
    EXPECT_TRUE(refresh.updateCorrection(&custom, "thumbnail-image_1_Mine"));

    Item shipped;
    EXPECT_TRUE(refresh.updateCorrection(&shipped, "thumbnail-image__Natural")) << "no number: a default preset";
    EXPECT_FALSE(refresh.updateCorrection(&shipped, "thumbnail-image__Natural"));
    for (int round = 0; round < 3; ++round) {
        // Forgetting the item makes the next call a first one again, so it returns true with an
        // unchanged correction.
        refresh.removeCorrectionInfo(&shipped);
        EXPECT_TRUE(refresh.updateCorrection(&shipped, "thumbnail-image__Natural"));
    }
    EXPECT_EQ(shipped.destroyedReceivers(), 1) << "one connection however often it comes back";

    Item filter;
    EXPECT_TRUE(refresh.updateCorrection(&filter, "thumbnail-image_3_Filter"));
    EXPECT_FALSE(refresh.updateCorrection(&filter, "thumbnail-image_3_Filter"));
    // A filter's thumbnail also depends on the edits of the open image, so an edit makes it out of
    // date although its source is the same.
    edit(120);
    EXPECT_TRUE(refresh.updateCorrection(&filter, "thumbnail-image_3_Filter"));

    // The first has a number that stands for no type, the second has no name after its number.
    for (const char* source : {"thumbnail-image_9_x", "thumbnail-image_1"}) {
        testsupport::QtMessageCapture messages;
        Item invalid;
        EXPECT_FALSE(refresh.updateCorrection(&invalid, source));
        EXPECT_TRUE(messages.contains(QtWarningMsg, "Invalid preset type: INVALID")) << source;
    }
    // The items custom, shipped and filter. The two refused sources left no entry.
    EXPECT_EQ(refresh.rememberedItems(), 3u);
    {
        // Destroying the item has to remove its entry; otherwise a later item at the same address
        // could be matched with the old correction and not reload.
        Item gone;
        refresh.updateCorrection(&gone, "thumbnail-image_2_x");
        EXPECT_EQ(refresh.rememberedItems(), 4u);
    }
    EXPECT_EQ(refresh.rememberedItems(), 3u);
}

} // namespace
