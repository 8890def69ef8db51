/*
 * Builds the correction controller from the application fixture's services and the view's zoom and
 * navigator, and wraps a user's steps on it into single calls. Slider moves are bracketed by
 * history commands, point edits go through the active controller of local adjustments, and the
 * resulting corrections are read back as a dictionary.
 */
#include "SharpControllerFixture.h"

#include "filter/VelCorrectionModel.h"

namespace veradoreza_test {

using ui::controlPoint::LocalAdjustmentSelectTypeClass;

SharpControllerTest::SharpControllerTest()
    : application(corrections_test::applicationOf(corrections_test::ApplicationType::ZRTRPS))
{
    auto ownTimer = std::make_unique<ManualTimer>();
    // Kept before ownership moves into the controller, so that a test can fire the timer by hand.
    // The pointer is good only as long as the controller keeps the timer.
    timer = ownTimer.get();
    corrections_test::ControllerServices& s = *application.services;
    controller = std::make_shared<ui::sharp::CorrectionController>(
        corrections_test::shippedCorrectionModel(application.application), application.engine, s.history,
        s.progressPopup, s.statistics, *s.settings, s.categories, &zoom(), navigator.get(), std::move(ownTimer));
    controller->initSubControllers();
    controller->setLocalParametersEnabledSilently(true);
}

SharpControllerTest::~SharpControllerTest()
{
    // The controller was given the services, the zoom and the navigator by reference or pointer,
    // so it is let go while they still exist.
    controller.reset();
}

double SharpControllerTest::opacity() const
{
    const VelCorrectionModel* model = controller->findCorrectionModel(ui::sharp::LocalAdjustmentsParamsOpacity);
    return model->data(model->index(0, 0), VelCorrectionModel::CurrentValue).toDouble();
}

void SharpControllerTest::moveOpacity(double value)
{
    // The command is created before the value changes and stored after it, so the change lies
    // between the two history calls.
    controller->createParameterHistoryCommand(0, ui::sharp::LocalAdjustmentsParamsOpacity);
    controller->setValue(0, value, ui::sharp::LocalAdjustmentsParamsOpacity);
    controller->storeHistoryCommand();
}

ui::controlPoint::LocalAdjustmentsController& SharpControllerTest::localAdjustments() const
{
    // Looked up on each call, because a test can switch between the classic and the new
    // controller.
    return *dynamic_cast<ui::controlPoint::LocalAdjustmentsController*>(controller->localAdjustmentsController());
}

int SharpControllerTest::addPoint(ui::controlPoint::Type type)
{
    auto& las = localAdjustments();
    las.resetAddingLocalAdjustment(type);
    las.deselectAllLocalAdjustments();
    // Spreads the points so that they do not coincide: with none present the next lands at x =
    // 0.3, with one at 0.4, each at half the height.
    return las.addLocalAdjustment(navigator->mapNormalizedToPreview({0.3 + 0.1 * las.localAdjustmentsCount(), 0.5}));
}

void SharpControllerTest::remove(int id)
{
    auto& las = localAdjustments();
    // Removal works on the selection, so it is cleared first to leave other points alone.
    las.deselectAllLocalAdjustments();
    las.selectLocalAdjustment(id, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
    las.removeSelectedLocalAdjustments(false);
}

Orv::Dictionary SharpControllerTest::corrections(bool forEngine)
{
    CorrectionsRequest request = CorrectionsRequest::display();
    return controller->getCorrections(request, QString(), forEngine);
}

} // namespace veradoreza_test
