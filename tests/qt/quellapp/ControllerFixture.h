#pragma once

// The noise-reduction correction controller as the application's factory
// makes it: over a real engine without image (which also notes each update
// of its input image), the preview's zoom and navigator, the shipped
// correction model, the noise-reduction history and the seeded database.

#include "ControllerServices.h"

#include "GeneralProcessingEngine.h"
#include "history/QuellHistoryCommandController.h"
#include "image/ImagePreviewZoneController.h"
#include "image/NavigatorUIController.h"
#include "image/ZoomUIController.h"
#include "quell/CorrectionController.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quellapp_test {

class RecordingEngine : public corrections_test::OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine> {
public:
    using OwnPartsEngine::OwnPartsEngine;

    void updateInputImage(Orv::Dictionary parameters, std::shared_ptr<Orv::Progress> progress) override
    {
        inputUpdates.push_back(Orv::Dictionary(parameters, true));
        OwnPartsEngine::updateInputImage(std::move(parameters), std::move(progress));
    }

    std::vector<Orv::Dictionary> inputUpdates;
};

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest();
    ~ControllerTest() override;

    // The dictionary the engine gets for the preview, or without the display mode.
    Orv::Dictionary corrections(bool withDisplayMode = true);
    // A noise profile as a file or a stored image holds it.
    static Orv::Dictionary profile(const char* method = "Bytes");
    double contrastNoise() const;

    corrections_test::EngineParts parts;
    std::shared_ptr<RecordingEngine> engine;
    QTemporaryDir folder;
    std::unique_ptr<corrections_test::ControllerServices> services;
    std::shared_ptr<vel::plugin::logic::ZoomController> logicZoom;
    std::shared_ptr<vel::plugin::logic::NavigatorController> logicNavigator;
    std::unique_ptr<ui::image::ImagePreviewZoneController> previewZone;
    std::unique_ptr<ui::image::ZoomUIController> zoom;
    std::unique_ptr<ui::image::NavigatorUIController> navigator;
    std::shared_ptr<ui::quell::CorrectionController> owner;
};

} // namespace quellapp_test
