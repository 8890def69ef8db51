#pragma once

// The output-sharpening correction controller over the real general engine,
// the shipped correction model, the real history and a zoom controller.

#include "SharpeningFixture.h"

#include "image/ImagePreviewZoneController.h"
#include "image/ZoomUIController.h"
#include "out_sharp/CorrectionController.h"

#include "ZoomController.h"

#include <memory>

namespace sharpening_test {

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest();
    ~ControllerTest() override;

    // The selected row of a string model by name.
    int selected(const QString& model) const;
    float printSide(int row) const;
    float printLimit() const;
    // Device, then the viewing distance of that device, as the views choose them.
    void choosePrint(int device, int distance);

    EnglishCatalogue english;
    corrections_test::ApplicationFixture application{outputSharpening()};
    ui::image::ImagePreviewZoneController previewZone{*application.services->settings};
    ui::image::ZoomUIController zoom{*application.services->settings,
                                     std::make_shared<vel::plugin::logic::ZoomController>(), &previewZone};
    std::shared_ptr<ui::out_sharp::CorrectionController> controller;
};

} // namespace sharpening_test
