/*
 * Builds the output-sharpening controller the tests share and wraps the lookups they repeat. The
 * constructor hands it the fixture's engine, zoom and services and then sets up its
 * sub-controllers. The helpers address models by name and expect those models to exist.
 */
#include "ControllerFixture.h"

#include "filter/VelCorrectionModel.h"
#include "filter/VelCorrectionStringModel.h"

namespace sharpening_test {

namespace {

// The order must follow the device rows: entry 0 belongs to device 1, the inkjet printer, and
// entry 3 to device 4.
const QString kDistanceModels[] = {"OutputRazodivazInkjetViewingDistance", "OutputRazodivazContinuousToneViewingDistance",
                                   "OutputRazodivazHalftoneViewingDistance", "OutputRazodivazHybridDeviceViewingDistance"};

} // namespace

ControllerTest::ControllerTest()
{
    corrections_test::ControllerServices& s = *application.services;
    controller = std::make_shared<ui::out_sharp::CorrectionController>(
        corrections_test::shippedCorrectionModel(outputSharpening()), application.engine, zoom, s.history,
        s.progressPopup, s.statistics, *s.settings, s.categories);
    controller->initSubControllers();
}

ControllerTest::~ControllerTest()
{
    controller.reset();
}

int ControllerTest::selected(const QString& model) const
{
    return controller->findStringModel(model)->selectedIndex();
}

float ControllerTest::printSide(int row) const
{
    const VelCorrectionModel* size = controller->findCorrectionModel("SharpPrintingSize");
    return size->data(size->index(row, 0), VelCorrectionModel::CurrentValue).toFloat();
}

float ControllerTest::printLimit() const
{
    const VelCorrectionModel* size = controller->findCorrectionModel("SharpPrintingSize");
    return size->data(size->index(1, 0), VelCorrectionModel::MaxValue).toFloat();
}

void ControllerTest::choosePrint(int device, int distance)
{
    controller->applyDeviceType(device, "OutputRazodivazDevice");
    // Device 0, the display, has no distance model, and the check keeps the array index within 0
    // to 3.
    if (device >= 1 && device <= 4)
        controller->applyViewDistance(distance, kDistanceModels[device - 1]);
}

} // namespace sharpening_test
