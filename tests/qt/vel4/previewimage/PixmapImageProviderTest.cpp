// The image provider between the engine and the views: new addresses for
// new images, results of the wrong kind or for farther views left out,
// compositions applied newest first, navigator corrections merged into one
// recomposition, and the loupe and navigator images of a real render.
#include "ProviderFixture.h"

#include "GeneralProcessingEngine.h"
#include "IImageContainer.h"
#include "INavigatorController.h"
#include "ISubImageController.h"
#include "image/PixelDataImage.h"
#include "testsupport/PublishedImage.h"
#include "testsupport/QtMessageCapture.h"
#include "ui/UiController.h"

#include <QQmlComponent>
#include <QTest>
#include <QQuickImageProvider>
#include <QRegularExpression>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <vector>

namespace previewimage_test {
namespace {

using ui::image::PixmapImageProvider;

class PixmapImageProviderTest : public ProviderFixture {
protected:
    // A 4000 x 1600 image at 100 % in the 1000 x 800 zone: the navigator
    // shows, and the view is (1500, 400, 1000, 800).
    void zoomIntoWideImage()
    {
        showImage({4000, 1600});
        quietly([&] { zoom->zoomUI(ui::image::ZoomModelItem::ZoomLevel::RATIO_100); });
        ASSERT_TRUE(navigator->enabled());
        ASSERT_EQ(navigator->currentImageRect(), QRect(1500, 400, 1000, 800));
    }
    // Moves the view to the image's left edge: the image is dragged right.
    void panToLeftEdge()
    {
        navigator->panImage(QPointF(5000, 0));
        ASSERT_EQ(navigator->currentImageRect(), QRect(0, 400, 1000, 800));
    }
    QColor outputColor() { return middleColor(imageAt(provider->output())); }
};

int roundedSide(float side)
{
    return static_cast<int>(side + 0.5f);
}

TEST_F(PixmapImageProviderTest, HoldsNoImageBeforeTheFirstResult)
{
    for (const QString& url : {provider->input(), provider->output(), provider->loupeInput(),
                               provider->loupeOutput(), provider->navigator()})
        EXPECT_TRUE(url.isEmpty());
    registerIn(qml);
    testsupport::QtMessageCapture messages;
    auto* images = dynamic_cast<QQuickImageProvider*>(qml.imageProvider(providerName()));
    ASSERT_NE(images, nullptr);
    QSize size(-5, -5);
    EXPECT_TRUE(images->requestImage(QStringLiteral("preview-output_1"), &size, {}).isNull());
    EXPECT_EQ(size, QSize(-5, -5));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, QStringLiteral("unknown image id requested")));

    // Registered once only: the first registration stays.
    QQmlEngine other;
    provider->registerProvider(other);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, QStringLiteral("provider already registered")));
    EXPECT_EQ(other.imageProvider(providerName()), nullptr);
    EXPECT_EQ(qml.imageProvider(providerName()), images);
}

TEST_F(PixmapImageProviderTest, EveryOutputImageHasANewAddress)
{
    showImage({600, 400});
    ASSERT_FALSE(navigator->enabled());
    QSignalSpy changed(provider.get(), &PixmapImageProvider::outputChanged);
    engine->resultReady(uniformRender(ImageType::Output, {600, 400}, 0, Qt::red));
    // Composed on a worker: as long as a loaded machine takes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() >= 1; }, 60000));
    const QString first = provider->output();
    const QRegularExpression form("^image://" + providerName() + "/preview-output_\\d+$");
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    const QImage shown = imageAt(first);
    // Composed in device pixels: the fitted zoom times the pixel ratio.
    const float z = zoom->zoomFactorScaled(false) * static_cast<float>(zoom->devicePixelRatio());
    EXPECT_EQ(shown.size(), QSize(roundedSide(600 * z), roundedSide(400 * z)));
    EXPECT_EQ(middleColor(shown), QColor(Qt::red));

    engine->resultReady(uniformRender(ImageType::Output, {600, 400}, 0, Qt::blue));
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() >= 2; }, 60000));
    EXPECT_NE(provider->output(), first);
    EXPECT_EQ(outputColor(), QColor(Qt::blue));
    // The store keeps the newest image of a kind only.
    testsupport::QtMessageCapture messages;
    EXPECT_TRUE(imageAt(first).isNull());
    EXPECT_TRUE(messages.contains(QtCriticalMsg, QStringLiteral("unknown image id requested")));

    // The input preview is a kind of its own.
    QSignalSpy inputChanged(provider.get(), &PixmapImageProvider::inputChanged);
    engine->resultReady(uniformRender(ImageType::Input, {600, 400}, 0, Qt::green));
    ASSERT_TRUE(inputChanged.wait());
    EXPECT_TRUE(provider->input().contains(QStringLiteral("/preview-input_")));
    EXPECT_EQ(middleColor(imageAt(provider->input())), QColor(Qt::green));
    EXPECT_EQ(outputColor(), QColor(Qt::blue));
}

TEST_F(PixmapImageProviderTest, ResultsWithoutAnImageChangeNothing)
{
    showImage({600, 400});
    QSignalSpy changed(provider.get(), &PixmapImageProvider::outputChanged);
    ProcessingResults empty;
    empty.type = ImageType::Output;
    ProcessingResults failed = uniformRender(ImageType::Output, {600, 400}, 0, Qt::red);
    failed.pixelData->Status = Orv::kPixelDataStatusAllocationFailed;
    ProcessingResults other = uniformRender(ImageType::Histogram, {600, 400}, 0, Qt::red);
    engine->resultReady(empty);
    engine->resultReady(failed);
    engine->resultReady(other);
    // A full-scale result is kept for later compositions, not shown.
    engine->resultReady(uniformRender(ImageType::FullScaleOutput, {600, 400}, 1, Qt::yellow));
    settle(100);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(provider->output().isEmpty());

    engine->resultReady(uniformRender(ImageType::Output, {600, 400}, 0, Qt::blue));
    ASSERT_TRUE(changed.wait());
    EXPECT_EQ(outputColor(), QColor(Qt::blue));
}

TEST_F(PixmapImageProviderTest, TheShownOutputNamesTheFinalRenderItIsMadeOf)
{
    showImage({600, 400});
    QSignalSpy changed(provider.get(), &PixmapImageProvider::outputChanged);
    const auto render = [&](std::int32_t lowScaleAddition, std::uint64_t request) {
        ProcessingResults results = uniformRender(ImageType::Output, {600, 400}, 0, Qt::red);
        results.lowScaleAddition = lowScaleAddition;
        results.sequenceNumber = request;
        const auto before = changed.count();
        engine->resultReady(results);
        return QTest::qWaitFor([&] { return changed.count() > before; }, 60000);
    };
    EXPECT_EQ(provider->shownOutputRender(), 0u);
    ASSERT_TRUE(render(1, 0));
    EXPECT_EQ(provider->shownOutputRender(), 0u) << "a quick preview";
    ASSERT_TRUE(render(0, 7));
    EXPECT_EQ(provider->shownOutputRender(), 7u);
    ASSERT_TRUE(render(2, 0));
    EXPECT_EQ(provider->shownOutputRender(), 0u) << "the quick preview of the next change";
}

TEST_F(PixmapImageProviderTest, FullScaleResultStandsInWhereThePreviewDoesNotReach)
{
    zoomIntoWideImage();
    QSignalSpy changed(provider.get(), &PixmapImageProvider::outputChanged);
    const QRect view = navigator->currentImageRect();
    engine->resultReady(uniformRender(ImageType::Output, {4000, 1600}, 0, Qt::red, view, view.adjusted(-8, -8, 8, 8)));
    ASSERT_TRUE(changed.wait());
    EXPECT_EQ(outputColor(), QColor(Qt::red));
    engine->resultReady(uniformRender(ImageType::FullScaleOutput, {4000, 1600}, 1, Qt::blue));
    settle(50);
    EXPECT_EQ(changed.count(), 1);

    // A pan by half a view: the next composition lays the partial preview
    // (left half) over the full-scale result (right half).
    changed.clear();
    navigator->panImage(QPointF(-500, 0));
    ASSERT_EQ(navigator->currentImageRect(), QRect(2000, 400, 1000, 800));
    ASSERT_TRUE(changed.wait());
    const QImage shown = imageAt(provider->output());
    ASSERT_EQ(shown.size(), QSize(1000, 800));
    EXPECT_EQ(shown.pixelColor(200, 400), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(800, 400), QColor(Qt::blue));
}

TEST_F(PixmapImageProviderTest, ResultsForFartherViewsAreDropped)
{
    zoomIntoWideImage();
    QSignalSpy changed(provider.get(), &PixmapImageProvider::outputChanged);
    const QRect shownFor = navigator->currentImageRect();
    engine->resultReady(uniformRender(ImageType::Output, {4000, 1600}, 0, Qt::red, shownFor, shownFor));
    ASSERT_TRUE(changed.wait());
    // The view moves away; with nothing but the old preview, the
    // recomposition has nothing that covers it and the image stays.
    panToLeftEdge();
    settle(100);
    EXPECT_EQ(changed.count(), 1);
    engine->resultReady(uniformRender(ImageType::FullScaleOutput, {4000, 1600}, 1, Qt::blue));

    // Farther from the view (0, 400) than the image shown: dropped.
    const QRect farther(3000, 400, 1000, 800);
    engine->resultReady(uniformRender(ImageType::Output, {4000, 1600}, 0, Qt::green, farther, farther));
    // Nearer, though beside the view: taken, and composed from the full-scale result.
    const QRect nearer(1000, 400, 1000, 800);
    engine->resultReady(uniformRender(ImageType::Output, {4000, 1600}, 0, Qt::green, nearer, nearer));
    ASSERT_TRUE(changed.wait());
    settle(100);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(outputColor(), QColor(Qt::blue));
}

TEST_F(PixmapImageProviderTest, AnOlderCompositionNeverReplacesANewerImage)
{
    showImage({1200, 800});
    // A burst of input results, each of its own color, rendered at
    // different levels: their compositions run side by side and finish in
    // any order, but the view only ever moves on to newer ones.
    constexpr int kResults = 30;
    std::vector<int> shown;
    QObject listener;
    QObject::connect(provider.get(), &PixmapImageProvider::inputChanged, &listener,
                     [&] { shown.push_back(middleColor(imageAt(provider->input())).red() / 8); });
    for (int i = 0; i < kResults; ++i)
        engine->resultReady(uniformRender(ImageType::Input, {1200, 800}, i % 4, QColor(i * 8, 0, 255)));
    ASSERT_TRUE(waitFor([&] { return !shown.empty() && shown.back() == kResults - 1; }));
    settle(300);
    // (A late recomposition of the navigator's may show the newest one twice.)
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << testing::PrintToString(shown);
    EXPECT_EQ(shown.back(), kResults - 1);
}

TEST_F(PixmapImageProviderTest, NavigatorCorrectionsWithin20MsMakeOneRecomposition)
{
    showImage({600, 400});
    QSignalSpy inputChanged(provider.get(), &PixmapImageProvider::inputChanged);
    QSignalSpy outputChanged(provider.get(), &PixmapImageProvider::outputChanged);
    engine->resultReady(uniformRender(ImageType::Input, {600, 400}, 0, Qt::red));
    engine->resultReady(uniformRender(ImageType::Output, {600, 400}, 0, Qt::blue));
    ASSERT_TRUE(waitFor([&] { return inputChanged.count() == 1 && outputChanged.count() == 1; }));

    std::vector<std::string> order;
    bool outputStepRunning = false;
    bool inputInOutputStep = false;
    QObject listener;
    QObject::connect(provider.get(), &PixmapImageProvider::outputChanged, &listener, [&] {
        order.push_back("output");
        outputStepRunning = true;
        QMetaObject::invokeMethod(&listener, [&] { outputStepRunning = false; }, Qt::QueuedConnection);
    });
    QObject::connect(provider.get(), &PixmapImageProvider::inputChanged, &listener, [&] {
        order.push_back("input");
        inputInOutputStep = outputStepRunning;
    });
    const QString input = provider->input();
    const QString output = provider->output();
    for (int i = 0; i < 10; ++i)
        Q_EMIT navigator->positionCorrectionNeeded(QPointF(i, 0));
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }));
    settle(200);
    EXPECT_EQ(order, (std::vector<std::string>{"output", "input"}));
    EXPECT_TRUE(inputInOutputStep);
    EXPECT_NE(provider->input(), input);
    EXPECT_NE(provider->output(), output);
}

TEST_F(PixmapImageProviderTest, LoupeAndNavigatorImagesOfARealRender)
{
    loadPhotograph(writeSamplePhotograph(1200, 800));
    QSignalSpy navigatorChanged(provider.get(), &PixmapImageProvider::navigatorChanged);
    renderLoupe(Orv::Rect(300, 200, 160, 120));
    const auto container = engine->getImageContainer();
    for (const auto& [url, type] : {std::pair{provider->loupeOutput(), ImageType::LoupeOutput},
                                    std::pair{provider->loupeInput(), ImageType::LoupeInput}}) {
        const QImage shown = imageAt(url);
        ASSERT_EQ(shown.size(), QSize(160, 120)) << url.toStdString();
        // The crop as the container holds it, copied out.
        const QImage held = ui::image::wrapPixelData(container->getPixelData(type));
        EXPECT_EQ(shown.pixelColor(80, 60), held.pixelColor(80, 60));
        EXPECT_NE(shown.constBits(), held.constBits());
    }
    EXPECT_TRUE(provider->loupeOutput().contains(QStringLiteral("/subimage-loupe-output_")));
    EXPECT_TRUE(provider->loupeInput().contains(QStringLiteral("/subimage-loupe-input_")));

    quietly([&] { zoom->zoomUI(ui::image::ZoomModelItem::ZoomLevel::RATIO_200); });
    ASSERT_TRUE(navigator->enabled());
    navigator->refreshBackgroundImage();
    ASSERT_TRUE(navigatorChanged.wait());
    const auto overview = container->getPixelData(ImageType::Navigator);
    const auto scale = static_cast<float>(engine->getNavigatorController()->getNavigatorScale());
    EXPECT_EQ(imageAt(provider->navigator()).size(),
              QSize(roundedSide(overview->Width() * scale), roundedSide(overview->Height() * scale)));
    EXPECT_TRUE(provider->navigator().contains(QStringLiteral("/navigator-image_")));

    // A new image: the loupe and navigator images are those the container
    // holds now (a blank pixel until they are rendered), under new
    // addresses; the previews stay until results replace them.
    quietly([&] { zoom->zoomUI(ui::image::ZoomModelItem::ZoomLevel::FIT); });
    QSignalSpy outputChanged(provider.get(), &PixmapImageProvider::outputChanged);
    engine->resultReady(uniformRender(ImageType::Output, {1200, 800}, 0, Qt::red));
    ASSERT_TRUE(outputChanged.wait());
    const QString output = provider->output();
    const QStringList crops{provider->loupeOutput(), provider->loupeInput(), provider->navigator()};
    loadPhotograph(writeSamplePhotograph(1000, 600));
    const QStringList newCrops{provider->loupeOutput(), provider->loupeInput(), provider->navigator()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(newCrops[i], crops[i]);
        EXPECT_EQ(imageAt(newCrops[i]).size(), QSize(1, 1)) << newCrops[i].toStdString();
    }
    EXPECT_EQ(provider->output(), output);
    // Its stored results went with the old image: a recomposition finds nothing.
    Q_EMIT navigator->positionCorrectionNeeded(QPointF());
    settle(100);
    EXPECT_EQ(provider->output(), output);
}

// A crop's render starts by resizing the container's buffer; cancelled by a
// newer render, it ends empty with that buffer blank.
TEST_F(PixmapImageProviderTest, ACropRenderThatEndsEmptyLeavesTheShownCropAsItWas)
{
    loadPhotograph(writeSamplePhotograph(1200, 800));
    renderLoupe(Orv::Rect(300, 200, 160, 120));
    const auto container = engine->getImageContainer();
    const auto urlOf = [&](ImageType type) {
        return type == ImageType::LoupeOutput ? provider->loupeOutput() : provider->loupeInput();
    };
    for (const ImageType type : {ImageType::LoupeOutput, ImageType::LoupeInput}) {
        SCOPED_TRACE(static_cast<int>(type));
        const QString url = urlOf(type);
        const QImage shown = imageAt(url);
        ASSERT_EQ(shown.size(), QSize(160, 120));
        ASSERT_TRUE(container->resizePixelData(type, Orv::Size(200, 150), Orv::kSampleTypeUInt8));
        ProcessingResults cancelled;
        cancelled.type = type;
        engine->resultReady(cancelled);
        EXPECT_EQ(urlOf(type), url);
        EXPECT_EQ(imageAt(urlOf(type)), shown);
    }
}

// The color the drawer hatches a grey of zone 3 with, in the shipped zones,
// on the lines of odd zones (x - y a multiple of 8, as at (1, 1)).
const QColor kZone3Hatch("#ed5912");
constexpr int kZone3Grey = 70;

// The pixels of the image that differ from the other, all of them on the
// hatch lines (x + y or x - y a multiple of 8); -1 when one is elsewhere.
int hatchedPixels(const QImage& image, const QImage& plain)
{
    if (image.size() != plain.size())
        return -1;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != plain.pixel(x, y)) {
                if ((x + y) % 8 != 0 && (x - y) % 8 != 0)
                    return -1;
                ++count;
            }
    return count;
}

TEST_F(PixmapImageProviderTest, LuminanceZonesAreHatchedIntoEveryImageAndRedrawn)
{
    loadPhotograph(writeSamplePhotograph(1200, 800));
    renderLoupe(Orv::Rect(300, 200, 160, 120));
    QSignalSpy outputChanged(provider.get(), &PixmapImageProvider::outputChanged);
    QSignalSpy inputChanged(provider.get(), &PixmapImageProvider::inputChanged);
    const QColor grey(kZone3Grey, kZone3Grey, kZone3Grey);
    engine->resultReady(uniformRender(ImageType::Output, {1200, 800}, 0, grey));
    engine->resultReady(uniformRender(ImageType::Input, {1200, 800}, 0, grey));
    ASSERT_TRUE(waitFor([&] { return !outputChanged.isEmpty() && !inputChanged.isEmpty(); }));
    const auto container = engine->getImageContainer();
    const auto held = [&](ImageType type) { return ui::image::toQImage(container->getPixelData(type), 1.0f); };
    EXPECT_EQ(hatchedPixels(imageAt(provider->loupeOutput()), held(ImageType::LoupeOutput)), 0);

    // Every zone on: each image is drawn again, hatched on its lines.
    outputChanged.clear();
    inputChanged.clear();
    for (int zone = 0; zone < 11; ++zone)
        luminance->activateLuminance(zone, true);
    ASSERT_TRUE(waitFor([&] { return imageAt(provider->output()).pixelColor(1, 1) == kZone3Hatch; }));
    ASSERT_TRUE(waitFor([&] { return imageAt(provider->input()).pixelColor(1, 1) == kZone3Hatch; }));
    for (const QString& url : {provider->output(), provider->input()}) {
        const QImage shown = imageAt(url);
        QImage plain(shown.size(), shown.format());
        plain.fill(grey);
        EXPECT_GT(hatchedPixels(shown, plain), 0) << url.toStdString();
    }
    for (const auto& [url, type] : {std::pair{provider->loupeOutput(), ImageType::LoupeOutput},
                                    std::pair{provider->loupeInput(), ImageType::LoupeInput}})
        EXPECT_GT(hatchedPixels(imageAt(url), held(type)), 0) << url.toStdString();

    // And off again: no image keeps zones that are off.
    for (int zone = 0; zone < 11; ++zone)
        luminance->activateLuminance(zone, false);
    ASSERT_TRUE(waitFor([&] { return imageAt(provider->output()).pixelColor(1, 1) == grey; }));
    EXPECT_TRUE(waitFor([&] { return imageAt(provider->input()).pixelColor(1, 1) == grey; }, 2000));
    EXPECT_EQ(hatchedPixels(imageAt(provider->loupeOutput()), held(ImageType::LoupeOutput)), 0);
    EXPECT_EQ(hatchedPixels(imageAt(provider->loupeInput()), held(ImageType::LoupeInput)), 0);
}

TEST_F(PixmapImageProviderTest, WithoutLuminanceControllerNothingIsHatched)
{
    // The merge view's provider has none.
    PixmapImageProvider merge(*engine, *zoom, *navigator, nullptr);
    showImage({600, 400});
    luminance->activateLuminance(3, true);
    QSignalSpy hatched(provider.get(), &PixmapImageProvider::outputChanged);
    QSignalSpy plain(&merge, &PixmapImageProvider::outputChanged);
    engine->resultReady(uniformRender(ImageType::Output, {600, 400}, 0, QColor(kZone3Grey, kZone3Grey, kZone3Grey)));
    ASSERT_TRUE(waitFor([&] { return !hatched.isEmpty() && !plain.isEmpty(); }));
    EXPECT_EQ(imageAt(provider->output()).pixelColor(1, 1), kZone3Hatch);
    QQmlEngine mergeQml;
    merge.registerProvider(mergeQml);
    EXPECT_EQ(testsupport::publishedImage(mergeQml, merge.output()).pixelColor(1, 1),
              QColor(kZone3Grey, kZone3Grey, kZone3Grey));
    EXPECT_NE(QUrl(merge.output()).host(), providerName());
}

TEST_F(PixmapImageProviderTest, NotCreatedInQml)
{
    static const bool registered = [] {
        ui::UiController::registerCommonQmlTypes();
        return true;
    }();
    ASSERT_TRUE(registered);
    QQmlComponent component(&qml);
    component.setData("import VelTypes 1.0\nPixmapImageProvider {}", QUrl("qrc:/previewimage/Refused.qml"));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(component.errorString().contains(QStringLiteral("Can not create PixmapImageProvider in QML")))
        << component.errorString().toStdString();
}

} // namespace
} // namespace previewimage_test
