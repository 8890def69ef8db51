// A control point with raised brightness on a generated photograph under the
// HDR tone-mapping model, rendered by the engine stand-in: dragged from the
// flat grey patch to the sky it brightens the sky in the preview and leaves
// the far corner alone, and undo brings the earlier picture back.
#include "LocalAdjustmentsFixture.h"

#include <QTest>

namespace lawidgets_test {
namespace {

class EndToEndTest : public LocalAdjustmentsFixture {
protected:
    EndToEndTest() : LocalAdjustmentsFixture(ui::common::ApplicationConfiguration::HDRLumo) {}

    // The next full-size output after the one under that URL.
    QImage renderAfter(const QString& url)
    {
        QString last = url;
        for (int i = 0; i < 40; ++i) {
            if (!waitForOutputAfter(last))
                break;
            last = provider->output();
            const QImage image = served(last);
            if (image.size() == fullSize)
                return image;
        }
        ADD_FAILURE() << "no full-size render after " << url.toStdString();
        return {};
    }
    // The mean grey of a rectangle given in fractions of the picture.
    static double meanOf(const QImage& image, QRectF fraction)
    {
        const QRect r(int(fraction.x() * image.width()), int(fraction.y() * image.height()),
                      std::max(1, int(fraction.width() * image.width())),
                      std::max(1, int(fraction.height() * image.height())));
        double sum = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum / (r.width() * r.height());
    }
    QPointF onOutputAt(QPointF fraction) const
    {
        return {fraction.x() * output->width(), fraction.y() * output->height()};
    }

    QSize fullSize;
};

TEST_F(EndToEndTest, ADraggedBrightPointBrightensWhereItLandsAndUndoBringsTheRenderBack)
{
    fullSize = served(provider->output()).size();
    ASSERT_FALSE(fullSize.isEmpty());
    // The flat patch spans 0.50-0.68 of the width and 0.72-0.81 of the height;
    // the sky the top, down to 0.32 of the height.
    const QRectF sky(0.42, 0.06, 0.16, 0.12);
    const QRectF corner(0.01, 0.9, 0.06, 0.08);
    const int id = add(ui::controlPoint::PositivePoint, onOutputAt({0.59, 0.765}));
    QString url = provider->output();
    select({id});
    ASSERT_TRUE(adjustments->setLocalAdjustmentParameter(id, QStringLiteral("brightness"), 80));
    const QImage before = renderAfter(url);
    ASSERT_FALSE(before.isNull());

    const double skyBefore = meanOf(before, sky);
    const double cornerBefore = meanOf(before, corner);
    const QPointF from = geometry(id, "center_ui").toPointF();
    const QPointF to = onOutputAt({0.5, 0.12});
    press(onImage(from));
    moveTo(onImage((from + to) / 2));
    moveTo(onImage(to));
    release(onImage(to));
    // Renders come coarse first: wait for the one that shows the move.
    const auto shown = [&] { return served(provider->output()); };
    const auto full = [&](const QImage& image) { return image.size() == fullSize; };
    EXPECT_TRUE(QTest::qWaitFor([&] { const QImage i = shown(); return full(i) && meanOf(i, sky) > skyBefore + 5; },
                                60000))
        << "the sky is brighter";
    EXPECT_NEAR(meanOf(shown(), corner), cornerBefore, 1.0) << "the far corner is as it was";

    QMetaObject::invokeMethod(history, "undo");
    EXPECT_TRUE(QTest::qWaitFor([&] { const QImage i = shown(); return full(i) && std::abs(meanOf(i, sky) - skyBefore) < 1; },
                                60000))
        << "undo takes the move back";
    EXPECT_NEAR(meanOf(shown(), corner), cornerBefore, 1.0);
}

} // namespace
} // namespace lawidgets_test
