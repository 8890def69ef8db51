// The levels-and-curves editor as an X server of the test's own draws it:
// the red channel's curve in its translucent red over the photograph's
// histogram. The picture is kept in the test's folder.
#include "ToneFixture.h"

#include <histogram/HistogramModel.h>
#include <testsupport/NoXServer.h>
#include <testsupport/Popups.h>

#include <QAbstractItemModel>
#include <QScreen>
#include <QTest>

namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace fixededitors_test {
namespace {

class CurveScreenTest : public ToneFixture {
protected:
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
    }
    QImage shot(const char* keepAs)
    {
        shown->update();
        // Two frames: the first may still carry the previous state.
        for (int frames = 0; frames < 2; ++frames) {
            bool swapped = false;
            auto connection = QObject::connect(shown, &QQuickWindow::frameSwapped, [&] { swapped = true; });
            shown->update();
            EXPECT_TRUE(QTest::qWaitFor([&] { return swapped; }));
            QObject::disconnect(connection);
        }
        const QImage picture =
            shown->screen()->grabWindow(shown->winId()).toImage().convertToFormat(QImage::Format_RGB888);
        picture.save((folder / keepAs).c_str());
        return picture;
    }
};

TEST_F(CurveScreenTest, TheRedCurveIsDrawnInTranslucentRedOverTheHistogram)
{
    // What the start-up queued for the user is modal and would keep the scene inactive.
    testsupport::closeAllPopups();
    shown = scene(curveEditorScene(false), 320, 420);
    // Opened once the histogram is on screen, so that the render brings it.
    ASSERT_NO_FATAL_FAILURE(openPhotograph());
    QObject* histogram = item(QStringLiteral("editor"))->property("histogramController").value<QObject*>();
    ASSERT_NE(histogram, nullptr);
    auto* model = histogram->property("model").value<QAbstractItemModel*>();
    ASSERT_NE(model, nullptr);
    const auto peak = [&] {
        return model->data(model->index(0, 0), ui::histogram::HistogramModel::PeakRole).toInt();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return peak() > 0; }, 20000));
    ASSERT_TRUE(widgets_test::activate(shown));
    QQuickItem* curve = item(QStringLiteral("curveWidget"));
    const QImage grey = shot("fixededitors-grey-curve.png");
    widgets_test::click(shown, item(QStringLiteral("colorModeButton0")));
    ASSERT_EQ(curve->property("curveColor").value<QColor>(), QColor(QStringLiteral("#66ff0000")));
    const QImage withHistogram = shot("fixededitors-red-curve.png");

    // Along the red channel's straight curve the picture turns red where
    // the all-channels curve was grey, whatever lies below.
    const double handle = curve->property("handleSize").toDouble();
    const auto redness = [](const QImage& picture, QPoint at) {
        int most = -255;
        // The line is three pixels wide; its middle may round either way.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor pixel = picture.pixelColor(at + QPoint(dx, dy));
                most = std::max(most, pixel.red() - std::max(pixel.green(), pixel.blue()));
            }
        return most;
    };
    int reddened = 0;
    for (double x = 0.2; x <= 0.8; x += 0.05) {
        const QPoint at = curve->mapToScene({handle / 2 + x * (curve->width() - handle),
                                             handle / 2 + (1 - x) * (curve->height() - handle)}).toPoint();
        reddened += redness(withHistogram, at) > redness(grey, at) + 15 ? 1 : 0;
    }
    EXPECT_GE(reddened, 12);

    // The histogram shows where it lies: without it the grid's bottom band changes.
    item(QStringLiteral("editor"))->setProperty("histogramController", QVariant::fromValue<QObject*>(nullptr));
    const QImage without = shot("fixededitors-red-curve-no-histogram.png");
    const QRect band = curve->mapRectToScene(QRectF(handle, curve->height() - handle - 30,
                                                    curve->width() - 2 * handle, 20)).toAlignedRect();
    int changed = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            changed += withHistogram.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, band.width() * band.height() / 10);
    histogram->deleteLater();
}

} // namespace
} // namespace fixededitors_test
