// The preview in a QML scene: the real engine renders a generated
// 24-megapixel photograph fitted into a 1000 x 800 preview, and the view
// bound to the provider's output shows the composed picture.
#include "ProviderFixture.h"

#include "QmlScene.h"

#include "IProcessingEngine.h"
#include "IZoomController.h"
#include "image/PixelDataImage.h"

#include <QQuickItem>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace previewimage_test {
namespace {

// The largest difference of a channel between the images, on a grid of samples.
int largestDifference(const QImage& a, const QImage& b)
{
    // Samples every seventh pixel both ways, so a 980 x 653 picture is judged by 140 x 94 points.
    // The loops run over the size of a, so b must be at least as large, and an a without pixels
    // gives 0.
    int largest = 0;
    for (int y = 0; y < a.height(); y += 7) {
        for (int x = 0; x < a.width(); x += 7) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

class PreviewSceneTest : public ProviderFixture {};

TEST_F(PreviewSceneTest, ShowsThePhotographTheEngineRendered)
{
    loadPhotograph(writeSamplePhotograph(6000, 4000));
    // Each level halves both sides, so level 2 turns 6000 x 4000 into the 1500 x 1000 pixels
    // checked below.
    ASSERT_EQ(zoom->logicZoomController()->getScaleLevel(), 2u);
    ASSERT_FALSE(navigator->enabled());

    qmlitems_test::QmlScene scene(R"(
        import QtQuick
        Item {
            width: 1000; height: 800
            Image { objectName: "preview"; source: PixmapProvider.output; cache: false }
        })",
                                  {{"PixmapProvider", provider.get()}});
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    // From here imageAt reads through the scene's engine; otherwise its first call would register
    // the provider with the fixture's own.
    registerIn(scene.engine());

    vel::plugin::logic::ProcessingResults preview;
    // Connected before the requests so that no result is missed. Results of another type, without
    // pixels or with a nonzero lowScaleAddition do not count as the reference.
    auto keep = engine->resultReady.connect([&](const vel::plugin::logic::ProcessingResults& results) {
        if (results.type == ImageType::Output && results.pixelData && results.lowScaleAddition == 0)
            preview = results;
    });
    engine->processOutputImage(0, Orv::Dictionary(), Orv::Dictionary(), std::make_shared<Orv::Progress>());
    engine->processFullScaleOutputImage(Orv::Dictionary(), nullptr);
    ASSERT_TRUE(waitFor([&] { return preview.pixelData != nullptr; }, 120000));
    // Later renders must not replace the reference, and the slot writes to a local variable.
    keep.disconnect();
    ASSERT_EQ(preview.pixelData->Size(), Orv::Size(1500, 1000));

    // The engine's preview at the fitted zoom, in device pixels.
    const float z = zoom->zoomFactorScaled(false) * static_cast<float>(zoom->devicePixelRatio());
    // The zoom shrinks 1500 x 1000 by about 0.653, which gives 980 x 653.
    const QImage expected = ui::image::toQImage(preview.pixelData, z);
    ASSERT_EQ(expected.size(), QSize(980, 653));
    // The address is read anew in each round because the provider may publish again. Comparing
    // sizes first keeps the sampling inside both images.
    ASSERT_TRUE(waitFor([&] {
        const QImage shown = imageAt(provider->output());
        return shown.size() == expected.size() && largestDifference(shown, expected) <= 2;
    }));

    QQuickItem* view = scene.item(QStringLiteral("preview"));
    ASSERT_NE(view, nullptr);
    // Status 1 is Image.Ready. Ready alone could still belong to an earlier address, hence the
    // comparison with the current one.
    ASSERT_TRUE(waitFor([&] {
        return view->property("status").toInt() == 1 && view->property("source").toUrl() == QUrl(provider->output());
    }));
    EXPECT_EQ(view->size(), QSizeF(980, 653));
    // Declared outside the wait so that the failure message can measure the last grab.
    QImage frame;
    ASSERT_TRUE(waitFor([&] {
        frame = scene.window().grabWindow().copy(0, 0, 980, 653).convertToFormat(QImage::Format_RGB888);
        return largestDifference(frame, expected) <= 2;
    })) << "largest difference " << largestDifference(frame, expected);
}

} // namespace
} // namespace previewimage_test
