// A person's way through the pre-sharpening application in its own main
// window, over the real application controller with this application's
// factory, the engine stand-in and a generated photograph: "HighISO", the
// sharpening slider dragged to its end, a control point that keeps the
// sharpening to its area, a non-destructive TIFF saved and opened again; and
// a grey photograph, which switches the colour ranges to their grey set.
#include "PreSharpUiController.h"
#include "RightPanelFixture.h"
#include "SharpCorrectionController.h"

#include "ControllerServices.h"
#include "filter/VelCorrectionModel.h"
#include "filter/colorRanges/ColorRangesModel.h"
#include "controlPoint/LocalAdjustmentsController.h"
#include "image/ImageContainerUIController.h"

#include <QGuiApplication>
#include <QImage>
#include <QWindow>
#include <testsupport/Popups.h>
#include <gtest/gtest.h>

namespace veradoreza_test {
namespace {

using rightpanel_test::waitFor;
using testsupport::findItem;
using testsupport::firstBelow;

ui::common::ApplicationConfiguration::ApplicationType withItsRightPanel()
{
    corrections_test::showFixedRightPanel(true);
    return ui::common::ApplicationConfiguration::ZRTRPS;
}

// The sum of the differences between neighbouring pixels, on green, inside
// the normalized rectangle: how crisp its edges are.
double edgeEnergy(const QImage& image, QRectF area)
{
    const QRect pixels(int(area.left() * image.width()), int(area.top() * image.height()),
                       int(area.width() * image.width()), int(area.height() * image.height()));
    double sum = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left() + 1; x <= pixels.right(); ++x)
            sum += std::abs(qGreen(image.pixel(x, y)) - qGreen(image.pixel(x - 1, y)));
    return sum;
}

// The face, where the control point goes (a point takes the colours like
// the one under its centre), the star beside it and the colour chart far
// from it.
const QPointF kOnTheFace(0.59, 0.58);
const QRectF kFace(0.56, 0.54, 0.06, 0.08);
const QRectF kStar(0.75, 0.48, 0.2, 0.2);
const QRectF kChart(0.05, 0.48, 0.38, 0.32);

class UserPathTest : public rightpanel_test::RightPanelFixture {
protected:
    UserPathTest()
        : RightPanelFixture(withItsRightPanel(), std::make_shared<ui::sharp::PreSharpUiController::PreSharpUiControllerFactory>())
    {
    }
    ~UserPathTest() override { corrections_test::showFixedRightPanel(false); }

    double valueOf(const QString& modelName) const
    {
        const VelCorrectionModel* model = corrections->findCorrectionModel(modelName);
        return model ? model->data(model->index(0, 0), VelCorrectionModel::CurrentValue).toDouble() : -1;
    }
    double strength() const
    {
        const auto* model = qobject_cast<VelCorrectionModel*>(contextObject("FilterParametersModelRawDovurudovorov"));
        return model ? valueOf(model->modelName()) : -1;
    }
    ui::controlPoint::LocalAdjustmentsController* points() const
    {
        return dynamic_cast<ui::controlPoint::LocalAdjustmentsController*>(corrections->localAdjustmentsController());
    }
    // Where the normalized point of the photograph is drawn in the window.
    QPointF onScreen(QPointF normalized) const
    {
        QQuickItem* image = outputImage();
        const QSizeF painted(image->property("paintedWidth").toReal(), image->property("paintedHeight").toReal());
        const QPointF corner((image->width() - painted.width()) / 2, (image->height() - painted.height()) / 2);
        return image->mapToScene(corner + QPointF(normalized.x() * painted.width(), normalized.y() * painted.height()));
    }
    QImage shown() const { return served(provider->output()); }
    // What a press at the item's centre met: the topmost item there, the
    // item's place in the panel and whether it took input.
    QString pressedAt(QQuickItem* target) const
    {
        QQuickItem* top = topmostAt(centreOf(target));
        QQuickItem* view = scrollView();
        const QRectF place = view ? target->mapRectToItem(view, QRectF(0, 0, target->width(), target->height())) : QRectF();
        QWindow* modal = QGuiApplication::modalWindow();
        const auto* popup = testsupport::shownPopup();
        return QStringLiteral("pressed %1 (%2) at %3,%4 in a view of %5 at contentY %6; enabled %7, active window %8; "
                              "modal window %9; popup %10")
            .arg(top ? top->objectName() : QStringLiteral("nothing"), top ? QString::fromLatin1(top->metaObject()->className()) : QString())
            .arg(place.center().x())
            .arg(place.center().y())
            .arg(view ? view->height() : -1)
            .arg(view ? view->property("contentY").toReal() : -1)
            .arg(target->isEnabled())
            .arg(window()->isActive())
            .arg(modal ? modal->objectName() + QLatin1Char(' ') + QString::fromLatin1(modal->metaObject()->className())
                       : QStringLiteral("none"))
            .arg(popup ? testsupport::shownText(*popup) : QStringLiteral("none"));
    }
    // The preview once the engine's final render of what `change` did is shown.
    QImage renderOf(const std::function<void()>& change)
    {
        EXPECT_TRUE(waitForFinalPicture(change));
        return served(provider->output());
    }
};

TEST_F(UserPathTest, HighIsoTheStrongestSharpeningAPointAndASavedFile)
{
    ASSERT_NE(dynamic_cast<ui::sharp::CorrectionController*>(corrections), nullptr);
    openPanel();

    // 1. "HighISO": what the sharpening at 50 shows, to compare with.
    QQuickItem* highIso = item(QStringLiteral("rawDovurudovorovImageQualityVelRadioButtonRow1"));
    ASSERT_NE(highIso, nullptr);
    // A press while the panel still lays itself out after the opening may
    // miss the button, and the panel may have scrolled it away meanwhile;
    // pressing a chosen radio button again changes nothing.
    // Each press that chose nothing is kept with what lay under it.
    QStringList missed;
    const QImage atFifty = renderOf([&] {
        const auto chosen = [&] { return highIso->property("checked").toBool(); };
        (void)waitFor(
            [&] {
                if (!chosen()) {
                    bringIntoView(highIso);
                    click(highIso);
                    if (!waitFor(chosen, 2000))
                        missed << pressedAt(highIso);
                }
                return chosen();
            },
            90000);
    });
    ASSERT_TRUE(highIso->property("checked").toBool()) << missed.join(QStringLiteral("\n")).toStdString();
    const double star = edgeEnergy(atFifty, kStar), chart = edgeEnergy(atFifty, kChart),
                 face = edgeEnergy(atFifty, kFace);

    // 2. "Adaptive Sharpening" dragged from 50 to its end: the star's edges gain contrast.
    ASSERT_DOUBLE_EQ(strength(), 50);
    QQuickItem* slider = firstBelow(item(QStringLiteral("rawDovurudovorovSliderList")), [](QQuickItem* below) {
        return below->objectName().startsWith(QStringLiteral("globalAdjustmentsWidgetSlider"));
    });
    ASSERT_NE(slider, nullptr);
    QQuickItem* handle = findItem(slider, QStringLiteral("SliderHandle"));
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(settled(handle));
    const QPointF from = centreOf(handle);
    drag(from, from + QPointF(slider->width(), 0));
    EXPECT_DOUBLE_EQ(strength(), 100);
    // The drag renders the values it passes; the preview ends at the last.
    EXPECT_TRUE(waitFor([&] { return edgeEnergy(shown(), kStar) > 1.05 * star && edgeEnergy(shown(), kChart) > 1.05 * chart; }))
        << edgeEnergy(shown(), kStar) << " / " << star;

    // 3. A control point on the face: "Opacity" drops to 0 and only the point's area stays sharpened.
    ASSERT_DOUBLE_EQ(valueOf(ui::sharp::LocalAdjustmentsParamsOpacity), 100);
    ASSERT_NE(points(), nullptr);
    points()->resetAddingLocalAdjustment(ui::controlPoint::EllipticalPoint);
    clickAt(onScreen(kOnTheFace));
    ASSERT_EQ(points()->localAdjustmentsCount(), 1) << "the click on the preview placed no point";
    EXPECT_DOUBLE_EQ(valueOf(ui::sharp::LocalAdjustmentsParamsOpacity), 0);
    EXPECT_TRUE(waitFor([&] {
        return edgeEnergy(shown(), kChart) < 0.95 * chart && edgeEnergy(shown(), kStar) < 0.95 * star;
    })) << "sharpened beside the point: " << edgeEnergy(shown(), kChart) << " / " << chart;
    EXPECT_GT(edgeEnergy(shown(), kFace), 1.05 * face) << "not sharpened in the point";

    // 4. A non-destructive TIFF: its pixels carry the change, and it opens with its sharpening.
    const std::filesystem::path file = folder / "sharpened-nondestructive.tif";
    ASSERT_TRUE(saveNonDestructive(file));
    const QImage written(QString::fromStdString(file.string()));
    ASSERT_FALSE(written.isNull());
    const QImage original(QString::fromStdString(photo("480x320").string()));
    EXPECT_GT(edgeEnergy(written, kFace), 1.05 * edgeEnergy(original, kFace));
    EXPECT_LT(edgeEnergy(written, kChart), 1.02 * edgeEnergy(original, kChart));

    // Another photograph starts over, the opacity of no point included.
    open(photo("480x320"));
    ASSERT_TRUE(waitFor([&] { return strength() == 50 && points()->localAdjustmentsCount() == 0; }));
    EXPECT_TRUE(waitFor([&] { return valueOf(ui::sharp::LocalAdjustmentsParamsOpacity) == 100; }))
        << valueOf(ui::sharp::LocalAdjustmentsParamsOpacity);
    // The next file once that opening has ended, as a person waits for the photograph.
    auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    ASSERT_NE(images, nullptr);
    ASSERT_TRUE(waitFor([&] { return images->isIdle(); }, 60000));
    open(file);
    EXPECT_TRUE(waitFor([&] { return strength() == 100; })) << strength();
    EXPECT_TRUE(waitFor([&] { return points() && points()->localAdjustmentsCount() == 1; }));
    EXPECT_DOUBLE_EQ(valueOf(ui::sharp::LocalAdjustmentsParamsOpacity), 0);
}

TEST_F(UserPathTest, AGreyPhotographSwitchesTheColourRangesToTheirGreySet)
{
    openPanel();
    auto* ranges = qobject_cast<ui::colorRanges::ColorRangesModel*>(contextObject("ColorRangesModel"));
    ASSERT_NE(ranges, nullptr);
    EXPECT_FALSE(ranges->isGrayscale());

    const std::filesystem::path grey = folder / "grey.jpg";
    ASSERT_TRUE(QImage(QString::fromStdString(photo("480x320").string()))
                    .convertToFormat(QImage::Format_Grayscale8)
                    .save(QString::fromStdString(grey.string()), "JPEG"));
    open(grey);
    EXPECT_TRUE(waitFor([&] { return ranges->isGrayscale(); })) << "the colour ranges stay colourful";
    open(photo("480x320"));
    EXPECT_TRUE(waitFor([&] { return !ranges->isGrayscale(); })) << "the colour ranges stay grey";
}

} // namespace
} // namespace veradoreza_test
