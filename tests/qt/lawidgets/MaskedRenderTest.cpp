// The shape of an advanced local adjustment decides where the engine
// stand-in applies it: a polygon drawn round the generated photograph's
// colour chart brightens the chart only, a luminosity mask placed on the
// grey ramp brightens the tones near the grey under it only, and undo
// brings the earlier render back.
#include "LocalAdjustmentsFixture.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <vector>

namespace lawidgets_test {
namespace {

class MaskedRenderTest : public LocalAdjustmentsFixture {
protected:
    MaskedRenderTest()
        : LocalAdjustmentsFixture(ui::common::ApplicationConfiguration::Tamber, VelCorrectionController::New)
    {
    }
    void SetUp() override
    {
        LocalAdjustmentsFixture::SetUp();
        if (HasFatalFailure())
            return;
        adjustments->setProperty("showAntenna", false);
        before = served(provider->output());
        fullSize = before.size();
        ASSERT_FALSE(fullSize.isEmpty());
    }
    QPointF at(double w, double h) const { return {w * output->width(), h * output->height()}; }
    QImage shown() const { return served(provider->output()); }
    // The parameter behind the slider of that shown name.
    QString parameterShownAs(const QString& shownName) const
    {
        const auto* sliders = adjustments->getModelObject()->getSlidersModel();
        for (int row = 0; row < sliders->rowCount(); ++row) {
            const QModelIndex index = sliders->index(row, 0);
            if (sliders->data(index, sliders->roleNames().key("UIname")).toString() == shownName)
                return sliders->data(index, sliders->roleNames().key("name")).toString();
        }
        return {};
    }
    // Raises the adjustment's brightness as one step, as its slider does.
    void brighten(int id)
    {
        select({id});
        const QString brightness = parameterShownAs(QStringLiteral("Brightness"));
        ASSERT_FALSE(brightness.isEmpty());
        const unsigned steps = historySteps();
        adjustments->createParameterHistoryCommand(id, brightness, 0, QStringLiteral("%"));
        ASSERT_TRUE(adjustments->setLocalAdjustmentParameter(id, brightness, 80));
        adjustments->storeHistoryCommand();
        ASSERT_EQ(historySteps(), steps + 1);
    }
    // Waits for a full-size render that the condition accepts; it, or null.
    QImage renderWhere(const std::function<bool(const QImage&)>& accepted)
    {
        QImage found;
        QTest::qWaitFor(
            [&] {
                const QImage image = shown();
                if (image.size() != fullSize || !accepted(image))
                    return false;
                found = image;
                return true;
            },
            60000);
        return found;
    }
    // Each region of the render against the unedited one: raised or as it was.
    void expectOnly(const QImage& render, const std::vector<QRectF>& raised, const std::vector<QRectF>& kept)
    {
        for (const QRectF& r : raised)
            EXPECT_GT(meanGrey(render, r), meanGrey(before, r) + 5) << "raised at " << r.x() << "," << r.y();
        for (const QRectF& r : kept)
            EXPECT_NEAR(meanGrey(render, r), meanGrey(before, r), 1.0) << "kept at " << r.x() << "," << r.y();
    }
    // The render that raises the first region, then each region against the
    // unedited render, then undo.
    void expectConfinedAndUndone(const std::vector<QRectF>& raised, const std::vector<QRectF>& kept, const char* what)
    {
        const QImage edited = renderWhere([&](const QImage& image) {
            return meanGrey(image, raised.front()) > meanGrey(before, raised.front()) + 5;
        });
        ASSERT_FALSE(edited.isNull()) << what << " is brighter";
        expectOnly(edited, raised, kept);
        std::vector<QRectF> all = raised;
        all.insert(all.end(), kept.begin(), kept.end());
        expectUndoRestores(all);
    }
    // Undo gives the unedited render back.
    void expectUndoRestores(const std::vector<QRectF>& regions)
    {
        QMetaObject::invokeMethod(history, "undo");
        const QImage restored = renderWhere([&](const QImage& image) {
            for (const QRectF& r : regions)
                if (std::abs(meanGrey(image, r) - meanGrey(before, r)) >= 1)
                    return false;
            return true;
        });
        EXPECT_FALSE(restored.isNull()) << "undo brings the earlier render back";
    }

    QImage before;
    QSize fullSize;
};

TEST_F(MaskedRenderTest, APolygonRoundTheChartBrightensTheChartOnly)
{
    // The chart spans 0.04-0.44 of the width and 0.47-0.81 of the height.
    const int id = drawPolygon({at(0.03, 0.46), at(0.45, 0.46), at(0.45, 0.82), at(0.03, 0.82)});
    ASSERT_TRUE(geometry(id, "complete").toBool());
    ASSERT_NO_FATAL_FAILURE(brighten(id));

    const std::vector<QRectF> chart{{0.06, 0.50, 0.36, 0.28}};
    const std::vector<QRectF> outside{{0.52, 0.74, 0.14, 0.05}, {0.60, 0.06, 0.20, 0.12}, {0.10, 0.85, 0.80, 0.04}};
    expectConfinedAndUndone(chart, outside, "the chart");
}

TEST_F(MaskedRenderTest, ALuminosityMaskOnTheRampBrightensItsTonesOnly)
{
    // The ramp spans 0.04-0.96 of the width and 0.84-0.90 of the height,
    // black at the left; a stretch of it by the share of its length.
    const auto ramp = [](double from, double to) { return QRectF(0.04 + 0.92 * from, 0.85, 0.92 * (to - from), 0.04); };
    const double share = 0.6;
    const int id = add(ui::controlPoint::LuminosityMask, at(0.04 + 0.92 * share, 0.87));
    const auto centre = [&] {
        return (geometry(id, "fadeInEnd").toDouble() + geometry(id, "fadeOutStart").toDouble()) / 2;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return geometry(id, "fadesDefined").toBool() && std::abs(centre() - share) < 0.2; }))
        << centre();
    const double below = geometry(id, "fadeInStart").toDouble();
    ASSERT_NO_FATAL_FAILURE(brighten(id));

    const std::vector<QRectF> tones{ramp(share - 0.03, share + 0.03)};
    // The darkest stretch of the ramp lies below the mask's range, and so do the deep shadows under it.
    ASSERT_LT(0.1, below);
    const std::vector<QRectF> others{ramp(0.0, 0.05), {0.10, 0.93, 0.80, 0.04}};
    expectConfinedAndUndone(tones, others, "the tones under the mask");
}

} // namespace
} // namespace lawidgets_test
