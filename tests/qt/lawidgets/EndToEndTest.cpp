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

    QImage renderAfter(const QString& url) { return fullRenderAfter(url, fullSize); }
    static double meanOf(const QImage& image, QRectF fraction) { return meanGrey(image, fraction); }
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
