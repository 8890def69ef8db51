#pragma once

// One-click export with the options of the settings window's "Export" tab,
// kept from run to run.

#include "image/ExportController.h"

namespace ui::image {

class QuickExportController : public ExportController {
    Q_OBJECT
    Q_PROPERTY(ui::settings::SettingsPropertyController* exportDestionationOption READ exportDestionationOption NOTIFY
                   exportDestionationOptionsControllerChanged)

public:
    class Factory : public ExportController::Factory {
    public:
        QString jpegQualityKey() const override;
        std::unique_ptr<settings::SettingsPropertyController>
        createExportFormatController(settings::Settings& settings) const override;
        std::unique_ptr<settings::SettingsPropertyController>
        createTiffSampleTypeController(settings::Settings& settings) const override;
    };

    // The settings object must outlive this one.
    QuickExportController(std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                          std::shared_ptr<ImageContainerUIController> imageContainer, settings::Settings& settings);
    ~QuickExportController() override;

    Q_INVOKABLE void exportImage() override;
    // The options hold from image to image.
    void setupDefaultValues() override {}

    settings::SettingsPropertyController* exportDestionationOption() const { return destination.get(); }

    void loadExportPath();
    void saveExportPath();

Q_SIGNALS:
    void exportDestionationOptionsControllerChanged();

private:
    std::unique_ptr<settings::SettingsPropertyController> destination;
};

} // namespace ui::image
