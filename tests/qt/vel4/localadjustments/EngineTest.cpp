// A local adjustment as the correction controller hands it to the real
// engine: an elliptical point with positive brightness in the middle of a
// generated photograph brightens its neighbourhood and leaves the far
// corner as it was.
#include "ApplicationFixture.h"
#include "FakeLocalAdjustments.h"

#include "filter/controlPoint/LocalAdjustment.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using corrections_test::applicationOf;
using corrections_test::ApplicationFixture;
using corrections_test::ApplicationType;

// The adjustments as their controller would give them to a render: none is
// inked, so no mask is shown in place of the image.
class ShownAdjustments : public corrections_test::FakeLocalAdjustments {
public:
    using FakeLocalAdjustments::FakeLocalAdjustments;
    void addRasterizationMaskArray(Orv::Dictionary&, const Orv::Dictionary&, const std::string&,
                                   const Orv::Dictionary&) override
    {
    }
};

class ShownAdjustmentsFactory : public VelCorrectionController::ILocalAdjustmentsFactory {
public:
    std::shared_ptr<ILocalAdjustmentsController>
    create(const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>&, const std::vector<VelParameterInfo>&,
           const QVariantList& supportedTypes, const std::shared_ptr<ui::common::MixpanelEventSender>&,
           ui::settings::Settings&, const std::shared_ptr<ui::history::HistoryCommandController>&, bool advanced,
           bool) override
    {
        auto made = std::make_shared<ShownAdjustments>(supportedTypes, advanced);
        if (advanced)
            advancedOne = made;
        return made;
    }
    std::shared_ptr<ShownAdjustments> advancedOne;
};

constexpr int kWidth = 240;
constexpr int kHeight = 160;

// Mean 8-bit level of a square of the preview.
double meanLevel(const std::vector<std::uint8_t>& rgb, int cx, int cy, int half)
{
    double sum = 0;
    int count = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            for (int c = 0; c < 3; ++c, ++count)
                sum += rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3 + c];
    return sum / count;
}

TEST(LocalAdjustmentRender, APositivePointBrightensItsNeighbourhoodOnly)
{
    ApplicationFixture fixture(applicationOf(ApplicationType::Tamber));
    ASSERT_TRUE(fixture.openPhoto(kWidth, kHeight));
    auto factory = std::make_shared<ShownAdjustmentsFactory>();
    const QJsonDocument model = corrections_test::shippedCorrectionModel(fixture.application);
    const auto controller = fixture.services->makeController(model, factory);
    controller->setLocalParametersEnabledSilently(true);
    const std::vector<std::uint8_t> plain = fixture.renderPreview(*controller);
    ASSERT_EQ(plain.size(), static_cast<std::size_t>(kWidth * kHeight * 3));

    // The application's own local parameters; brightness up, no colour selectivity.
    const auto parameters = makeSharedParameterInfos(VelParameterInfo::fromJson(
        model.object().value("Corrections").toObject().value("TamberLocalParams").toObject()));
    Orv::Dictionary values;
    values.SetValueForKey("TamberBrightness", Orv::Value(80.0));
    values.SetValueForKey("LuminanceSelectivity", Orv::Value(0.0));
    values.SetValueForKey("ChrominanceSelectivity", Orv::Value(0.0));
    const LocalAdjustment point(1000, QString(), Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.5, 0.5), 0.1)),
                                *parameters, false, values);
    factory->advancedOne->adjustments.Append(Orv::Value(LocalAdjustment::toDictionary(point, true)));
    const std::vector<std::uint8_t> lit = fixture.renderPreview(*controller);
    ASSERT_EQ(lit.size(), plain.size());

    EXPECT_GT(meanLevel(lit, kWidth / 2, kHeight / 2, 4), meanLevel(plain, kWidth / 2, kHeight / 2, 4) + 8);
    EXPECT_NEAR(meanLevel(lit, 6, 6, 4), meanLevel(plain, 6, 6, 4), 0.5);
    EXPECT_NEAR(meanLevel(lit, kWidth - 7, kHeight - 7, 4), meanLevel(plain, kWidth - 7, kHeight - 7, 4), 0.5);
}

} // namespace
} // namespace localadjustments_test
