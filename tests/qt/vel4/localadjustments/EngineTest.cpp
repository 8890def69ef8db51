// A local adjustment as the correction controller hands it to the real
// engine: an elliptical point with positive brightness in the middle of a
// generated photograph brightens its neighbourhood and leaves the far
// corner as it was.
#include "ApplicationFixture.h"
#include "FakeLocalAdjustments.h"

#include "ViewFixture.h"

#include "controlPoint/LocalAdjustment.h"
#include "controlPoint/LocalAdjustmentsController.h"
#include "corrections/LocalAdjustmentsFactory.h"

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
           bool,
           const std::shared_ptr<ui::filter::DynamicFilterListController>&) override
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


// The product's controller over the real engine and a generated photograph:
// each step of the user, and each undo, shows in the rendered preview.
class RenderedSteps : public ViewTest {
protected:
    RenderedSteps() : fixture(applicationOf(ApplicationType::Tamber))
    {
        EXPECT_TRUE(fixture.openPhoto(kWidth, kHeight));
        auto factory = std::make_shared<LocalAdjustmentsFactory>(&zoom(), navigator.get());
        controller = fixture.services->makeController(corrections_test::shippedCorrectionModel(fixture.application),
                                                      factory);
        controller->setLocalParametersEnabledSilently(true);
        fixture.services->history->pushOriginalImageCommand(controller);
        las = dynamic_cast<LocalAdjustmentsController*>(controller->localAdjustmentsController());
    }
    ~RenderedSteps() override { controller.reset(); }

    // How much brighter than the unedited photograph the preview is around the normalized point.
    double gain(QPointF at)
    {
        const std::vector<std::uint8_t> shown = fixture.renderPreview(*controller);
        EXPECT_EQ(shown.size(), plain.size());
        if (shown.size() != plain.size())
            return 0;
        const int x = static_cast<int>(at.x() * kWidth);
        const int y = static_cast<int>(at.y() * kHeight);
        return meanLevel(shown, x, y, 4) - meanLevel(plain, x, y, 4);
    }
    QPointF preview(QPointF normalized) const { return navigator->mapNormalizedToPreview(normalized); }

    ApplicationFixture fixture;
    std::shared_ptr<VelCorrectionController> controller;
    LocalAdjustmentsController* las = nullptr;
    std::vector<std::uint8_t> plain;
};

TEST_F(RenderedSteps, AddMoveCopyDeleteAndUndoShowInThePreview)
{
    ASSERT_NE(las, nullptr);
    plain = fixture.renderPreview(*controller);
    ASSERT_EQ(plain.size(), static_cast<std::size_t>(kWidth * kHeight * 3));
    const QPointF left(0.25, 0.5);
    const QPointF right(0.75, 0.5);

    las->resetAddingLocalAdjustment(EllipticalPoint);
    const int id = las->addLocalAdjustment(preview(left));
    las->resetAddingLocalAdjustment(None);
    for (const auto& [name, value] : std::vector<std::pair<QString, double>>{
             {"TamberBrightness", 80}, {"LuminanceSelectivity", 0}, {"ChrominanceSelectivity", 0}}) {
        las->createParameterHistoryCommand(id, name, value, "%");
        las->setLocalAdjustmentParameter(id, name, value);
        las->storeHistoryCommand();
    }
    EXPECT_GT(gain(left), 8);
    EXPECT_NEAR(gain(right), 0, 0.5);

    las->getGeometries()->getEllipseControlPoint()->moveCenterPoint(id, preview(right));
    las->storeHistoryCommand();
    EXPECT_NEAR(gain(left), 0, 0.5);
    EXPECT_GT(gain(right), 8);

    // The duplicate, dragged back to the left, brightens there too.
    las->copySelectedLocalAdjustments();
    ASSERT_EQ(las->localAdjustmentsCount(), 2);
    const int copy = las->getModel().rows().back().id;
    las->getGeometries()->getEllipseControlPoint()->moveCenterPoint(copy, preview(left));
    las->storeHistoryCommand();
    EXPECT_GT(gain(left), 8);
    EXPECT_GT(gain(right), 8);

    las->selectLocalAdjustment(id, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    las->removeSelectedLocalAdjustments(false);
    EXPECT_GT(gain(left), 8);
    EXPECT_NEAR(gain(right), 0, 0.5);

    fixture.services->history->undo();
    EXPECT_GT(gain(right), 8) << "the deleted one is back";
    // Back over the second move, the copy, the move, the three slider edits and the add.
    for (int step = 0; step < 7; ++step)
        fixture.services->history->undo();
    EXPECT_EQ(las->localAdjustmentsCount(), 0);
    EXPECT_NEAR(gain(left), 0, 0.5);
    EXPECT_NEAR(gain(right), 0, 0.5);
}

} // namespace
} // namespace localadjustments_test
