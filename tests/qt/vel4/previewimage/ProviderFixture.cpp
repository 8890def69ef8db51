/*
 * Builds a real engine with its zoom, navigator and luminance controllers, puts an image provider
 * on top and gives tests the means to drive it. A test sets an image size directly or by loading a
 * photograph, causes renders, then runs this thread's events until the provider has published.
 * What was published is read back by address through whichever QML engine was registered last. The
 * objects hold on to one another, so they are built from the settings up to the provider and
 * released from the provider down.
 */
#include "ProviderFixture.h"

#include "GeneralProcessingEngine.h"
#include "IImageContainer.h"
#include "IProcessingEngine.h"
#include "ISubImageController.h"
#include "testsupport/PublishedImage.h"
#include "testsupport/RunProgram.h"

#include "orv/PixelData.h"

#include <QFile>
#include <QSignalSpy>
#include <QSignalBlocker>
#include <QQuickImageProvider>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

namespace previewimage_test {

ProcessingResults renderOf(ImageType type, QSize imageSize, int level, QRect area, QRect covered,
                           const std::function<QColor(QPointF)>& colorAt)
{
    // One render pixel stands for a square of 2^level image pixels: at level 2, a covered part of
    // 800 x 400 gives 200 x 100 pixels. The integer division drops a remainder, so a width of 1003
    // gives 250.
    const int levelScale = 1 << level;
    const QRect part = covered.isEmpty() ? QRect(QPoint(0, 0), imageSize) : covered;
    auto pixels = std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB,
                                                   part.width() / levelScale, part.height() / levelScale, "");
    for (int y = 0; y < pixels->Height(); ++y) {
        auto* row = pixels->Row<std::uint8_t>(y);
        for (int x = 0; x < pixels->Width(); ++x) {
            // The half pixel moves the sample to the middle of the square: at level 2, with a part
            // starting at (400, 200), the first pixel takes the color at (402, 202).
            const QColor color = colorAt(QPointF(part.x() + (x + 0.5) * levelScale, part.y() + (y + 0.5) * levelScale));
            row[3 * x] = static_cast<std::uint8_t>(color.red());
            row[3 * x + 1] = static_cast<std::uint8_t>(color.green());
            row[3 * x + 2] = static_cast<std::uint8_t>(color.blue());
        }
    }
    ProcessingResults results;
    results.type = type;
    results.pixelData = pixels;
    results.scale = level;
    results.area = Orv::Rect(area.x(), area.y(), area.width(), area.height());
    // Passed on as given: for a render of the whole image this stays empty, although the pixels
    // cover everything. The scaled size below is likewise that of the whole image, not of the
    // covered part.
    results.outputArea = Orv::Rect(covered.x(), covered.y(), covered.width(), covered.height());
    results.scaledSize = Orv::Size(imageSize.width() / levelScale, imageSize.height() / levelScale);
    return results;
}

ProcessingResults uniformRender(ImageType type, QSize imageSize, int level, QColor color, QRect area, QRect covered)
{
    return renderOf(type, imageSize, level, area, covered, [color](QPointF) { return color; });
}

QColor middleColor(const QImage& image)
{
    if (image.isNull())
        return {};
    // With an even side this is the later of the two middle pixels: a width of 4 reads column 2.
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

QJsonDocument shippedLuminanceParameters()
{
    // Read from the Qt resources linked into the test, not from disk; if the resource is absent
    // the result is a null document.
    QFile file(QStringLiteral(":/app/res/luminance/LuminanceParams.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll());
}

std::filesystem::path writeSamplePhotograph(int width, int height)
{
    const std::filesystem::path folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/photographs";
    std::filesystem::create_directories(folder);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const auto run = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", folder.string(), "--size", size, "--format", "jpeg", "--depth", "8"}, folder);
    // Records a failure but does not stop, so the path is returned even if no file was written.
    // The name has to match the one the generator chooses, as in sample-6000x4000-8bit.jpg.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return folder / ("sample-" + size + "-8bit.jpg");
}

// Members are initialized in the order the header declares them, and each entry here uses earlier
// ones: the engine comes from the plug-in, the store from the temporary folder, the navigator from
// zoom and preview zone. Moving a declaration can hand over an object that does not exist yet.
ProviderFixture::ProviderFixture()
    : plugin(std::make_shared<vel::plugin::logic::VelPlugin>(vel::plugin::logic::createEngineConfiguration(),
                                                             "colorlumo", "7", &context, "")),
      engine(plugin->getProcessingEngine()),
      store(std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)),
      settings(std::make_unique<ui::settings::Settings>(*store, QStringLiteral("previewimage"))),
      previewZone(std::make_unique<ui::image::ImagePreviewZoneController>(*settings)),
      zoom(std::make_unique<ui::image::ZoomUIController>(*settings, engine->getZoomController(), previewZone.get())),
      navigator(std::make_unique<ui::image::NavigatorUIController>(engine->getNavigatorController(), *zoom,
                                                                   *previewZone)),
      luminance(std::make_unique<ui::luminance::LuminanceController>(shippedLuminanceParameters()))
{
    previewItem.setSize({1000, 800});
    navigator->setPreviewZoneItem(&previewItem);
    zoom->recalculate({1000, 800});
    // Created last, over a preview zone that already has its item and size.
    provider = std::make_unique<ui::image::PixmapImageProvider>(*engine, *zoom, *navigator, luminance.get());
}

// The explicit order matters: previewItem is declared after the navigator, so the implicit
// destruction would end the item first while the navigator had been given its address. The
// provider goes before everything it was built on.
ProviderFixture::~ProviderFixture()
{
    provider.reset();
    luminance.reset();
    navigator.reset();
    zoom.reset();
    previewZone.reset();
    engine.reset();
    plugin.reset();
}

void ProviderFixture::showImage(QSize imageSize)
{
    quietly([&] {
        zoom->setOriginalImageSize(imageSize);
        zoom->reapplyZoom();
    });
}

void ProviderFixture::quietly(const std::function<void()>& change)
{
    // Blocks every signal of the navigator, for all its listeners, until the scope ends. Blocked
    // signals are dropped, not delivered later.
    const QSignalBlocker blocker(navigator.get());
    change();
}

void ProviderFixture::registerIn(QQmlEngine& engine)
{
    provider->registerProvider(engine);
    // Only a pointer is kept, so the engine has to outlive later calls of imageAt.
    registeredIn = &engine;
}

QImage ProviderFixture::imageAt(const QString& url)
{
    if (!registeredIn)
        registerIn(qml);
    return testsupport::publishedImage(*registeredIn, url);
}

bool ProviderFixture::waitFor(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void ProviderFixture::settle(int milliseconds)
{
    // Spends the whole time, unlike waitFor, which returns as soon as its condition holds.
    QTest::qWait(milliseconds);
}

QString ProviderFixture::providerName() const
{
    // The object's memory address in decimal, so the name differs between providers that exist
    // together.
    return QStringLiteral("PixmapImageProvider_%1").arg(reinterpret_cast<quintptr>(provider.get()));
}

void ProviderFixture::loadPhotograph(const std::filesystem::path& file)
{
    auto container = engine->getImageContainer();
    // Connected before the load and cut right after it, so only a signal sent in between sets the
    // size.
    auto sizeConnection = container->imageLoaded.connect([this](const std::string&, const auto&) {
        const Orv::Size size = engine->getFullOutputSize();
        showImage({size.width, size.height});
    });
    const auto loaded = container->loadImage(file.string(), "ColorLumo", nullptr, true, "", false);
    sizeConnection.disconnect();
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(loaded.status.IsOk()) << loaded.status.message;
}

void ProviderFixture::renderLoupe(const Orv::Rect& rect)
{
    std::dynamic_pointer_cast<vel::plugin::logic::GeneralProcessingEngine>(engine)->connectSignals();
    // Both spies exist before the request, so neither signal can be missed, and the two may arrive
    // in either order.
    QSignalSpy output(provider.get(), &ui::image::PixmapImageProvider::loupeOutputChanged);
    QSignalSpy input(provider.get(), &ui::image::PixmapImageProvider::loupeInputChanged);
    auto subImage = engine->getSubImageController();
    subImage->setEnabled(true);
    subImage->loadRect(rect, false, std::make_shared<Orv::Progress>());
    ASSERT_TRUE(waitFor([&] { return !output.isEmpty() && !input.isEmpty(); }));
}

} // namespace previewimage_test
