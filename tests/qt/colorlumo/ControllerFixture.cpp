/*
 * Sets up a working colour-filter correction controller on an engine and services of the test's
 * own, and gives tests short ways to fill and query it. The constructor builds from the bottom up:
 * application, services, the owner controller, its sub-controllers, and then the filter database
 * and filter stack obtained from the owner. The helpers go through these same objects, so what
 * they do lands in the one stack and the one set of local adjustments that the test inspects. The
 * destructor lets go in the opposite direction.
 */
#include "ControllerFixture.h"

#include "DynamicFilterAccessor.h"

#include "GeneralProcessingEngine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

namespace colorlumo_test {

ControllerTest::ControllerTest()
    : application(corrections_test::applicationOf(corrections_test::ApplicationType::ColorLumo)),
      engine(std::make_shared<corrections_test::OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine>>(parts))
{
    corrections_test::configureApplication(application);
    services = std::make_unique<corrections_test::ControllerServices>(folder.path().toStdString(), engine);
    owner = std::make_shared<ui::color::CorrectionController>(
        corrections_test::shippedCorrectionModel(application), engine, services->history, services->progressPopup,
        services->statistics, *services->settings, services->categories, &zoom(), navigator.get());
    owner->initSubControllers();
    owner->setLocalParametersEnabledSilently(true);
    filters = owner->getFiltersDBController();
    // Runs the event loop until the filter database has more than three entries, as stackFilters
    // looks filters up there. A constructor cannot use ASSERT, which returns, so after a timeout
    // the test carries on with a recorded failure.
    EXPECT_TRUE(QTest::qWaitFor([&] { return filters->filtersCount() > 3; }));
    stack = owner->getDynamicFilterList();
    services->history->pushOriginalImageCommand(owner);
}

ControllerTest::~ControllerTest()
{
    // The owner was given references and plain pointers into the services, so it is released
    // before them; the engine they both use is stopped last.
    owner.reset();
    services.reset();
    engine->stop();
}

void ControllerTest::stackFilters(const std::vector<const char*>& engineKeys)
{
    for (const char* key : engineKeys) {
        const auto info = filters->findBasicInfo(QString::fromLatin1(key));
        // Ends this helper only: the calling test goes on with the filters stacked so far.
        ASSERT_TRUE(info) << key;
        stack->filterButtonClicked(*info);
    }
    // Compares the whole stack with this call's keys, so the helper expects an empty stack to
    // begin with.
    ASSERT_EQ(stack->filtersCount(), static_cast<int>(engineKeys.size()));
}

int ControllerTest::addPoint(QPointF normalized, ui::color::LocalAdjustmentsController* controller)
{
    // Without a controller the point goes to the one the owner currently uses.
    if (!controller)
        controller = las();
    controller->resetAddingLocalAdjustment(controller->isAdvancedController() ? ui::controlPoint::EllipticalPoint
                                                                              : ui::controlPoint::PositivePoint);
    // Clears the selection first, so the new point is not added while earlier ones are selected.
    controller->deselectAllLocalAdjustments();
    return controller->addLocalAdjustment(navigator->mapNormalizedToPreview(normalized));
}

void ControllerTest::setOpacity(int position, float value)
{
    // Restores instead of setting, so the opacity changes without a pending edit or a change of
    // the active filter. The value is in percent.
    EXPECT_TRUE(ui::filter::dynamicFilterAccessor::restoreFilterSliderValue(*stack, QStringLiteral("baseFill"),
                                                                            position, value));
}

vel::Json ControllerTest::corrections(int mode, int forDisplay, const QString& filterName)
{
    CorrectionsRequest request{mode, forDisplay};
    return vel::ValueToJson(Orv::Value(owner->getCorrections(request, filterName, true)));
}

ui::color::LocalAdjustmentsController* ControllerTest::las() const
{
    // Follows the owner's current choice, while classic() and advanced() each name a fixed one.
    // All three give null if the controller is of another type, and the pointer does not keep it
    // alive.
    return dynamic_cast<ui::color::LocalAdjustmentsController*>(owner->localAdjustmentsController());
}

ui::color::LocalAdjustmentsController* ControllerTest::classic() const
{
    return dynamic_cast<ui::color::LocalAdjustmentsController*>(owner->getClassicLocalAdjustments().get());
}

ui::color::LocalAdjustmentsController* ControllerTest::advanced() const
{
    return dynamic_cast<ui::color::LocalAdjustmentsController*>(owner->getNewLocalAdjustments().get());
}

qsizetype ControllerTest::opacitySectionOf(const QJsonArray& items)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Searches the section's JSON text, so the name is found at any depth. The quotes keep
        // longer names that merely contain baseFill from matching.
        if (QJsonDocument(items.at(i).toObject()).toJson().contains("\"baseFill\""))
            return i;
    }
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded and the
    // last index returned, which is -1 for an empty array.
    ADD_FAILURE() << "no opacity section";
    return items.size() - 1;
}

} // namespace colorlumo_test
