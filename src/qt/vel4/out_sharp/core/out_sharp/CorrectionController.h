#pragma once

#include "displayMode/OutSharpDisplayModeController.h"
#include "corrections/VelCorrectionController.h"
#include "settings/PropertyControllers.h"

#include <QSizeF>
#include <QString>
#include <memory>
#include <string>

namespace ui::colorRanges {
class ColorRangesController;
}
namespace ui::image {
class ZoomUIController;
class NavigatorUIController;
}

namespace ui::out_sharp {

// The settings keys of the two choices, stored under the application's prefix.
extern const QString kDefaultLocalAdjustmentSettingKey;
extern const QString kDisplayImageSizeSlidersSettingKey;
// The correction model of the print size: row 0 the width, row 1 the height.
extern const QString kPrintingSizeModelName;
// The engine key of the corrections: selective sharpening is on.
extern const std::string kSelectiveActiveKey;
extern const QString kSharpeningMethodModelName;
// The description keys of a setting-related string model.
extern const QString kSettingRelatedStringModelKey;
extern const QString kKnownValuesKey;
extern const QString kUiNameKey;
extern const QString kDefaultValueKey;

class ImpressionScalingFactor;
class MeasurementUnitsController;
class PluginSettingsController;
class PrinterResolutionModel;

// The correction controller of the output-sharpening application: the
// general one with the print the image is sharpened for (device, paper,
// printer resolution, size, viewing distance), the soft-proof zoom, colour
// ranges in place of the control points and two settings of its own. Print lengths are millimetres, resolutions dots per inch.
class CorrectionController : public VelCorrectionController {
    Q_OBJECT

public:
    enum DefaultLocalAdjustmentSetting { Neutral = 0, RetainCreativeSharpening = 1 };
    Q_ENUM(DefaultLocalAdjustmentSetting)
    enum DisplayImageSizeSlidersSetting { DoNotDisplay = 0, Display = 1 };
    Q_ENUM(DisplayImageSizeSlidersSetting)

    CorrectionController(const QJsonDocument& correctionModel,
                         const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
                         ui::image::ZoomUIController& zoom,
                         std::shared_ptr<ui::history::HistoryCommandController> history,
                         std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup,
                         std::shared_ptr<ui::common::MixpanelEventSender> statistics, ui::settings::Settings& settings,
                         std::shared_ptr<ui::categories::IController> categories,
                         // With a navigator the control points are edited on the preview.
                         ui::image::NavigatorUIController* navigator = nullptr);
    ~CorrectionController() override;

    // With an undo step when the row holds a resolution.
    Q_INVOKABLE void setPrinterResModelSelectedIndex(int idx, const QString& modelName);
    // index 0 the first value, 1 the second; an undo step once a row is stored.
    Q_INVOKABLE void setCustomData(int index, const QString& modelName, int value);
    // Width (0) or height (1), the other side in the image's proportions.
    Q_INVOKABLE void setPrintingSize(int idx, float value, const QString& modelName);
    Q_INVOKABLE void applyDeviceType(int idx, const QString& modelName);
    Q_INVOKABLE void applyViewDistance(int idx, const QString& modelName);

    // The new image's print size: the defaults of the print-size sliders.
    void setImageSize(QSizeF millimetres);
    QSizeF baseImageSize() const { return basePrintSize; }
    void resetDisplayMode();
    // The largest print side for a viewing distance.
    void updatePrintingSizeLimits(int distanceIndex);
    void setPrintingSizeLimit(float limit);

    std::shared_ptr<MeasurementUnitsController> measurementUnitsController() const { return units; }
    DisplayModeController& displayModeController() { return displayModes; }
    PrinterResolutionModel& inkjetResolutions() { return *inkjetResolution; }
    PrinterResolutionModel& continuousToneResolutions() { return *continuousToneResolution; }
    ImpressionScalingFactor& impressionScalingFactor() { return *scalingFactor; }
    PluginSettingsController& pluginSettings() { return *inks; }
    ui::settings::SettingsPropertyController& defaultLocalAdjustmentSetting() { return *defaultLocalAdjustment; }
    ui::settings::SettingsPropertyController& displayImageSizeSlidersSetting() { return *displayImageSizeSliders; }
    ui::colorRanges::ColorRangesController& colorRangesController() { return *colorRanges; }

    void initSubControllers() override;
    // The base's, then the colour ranges with the sub-controllers; the
    // printer resolutions stay as they are.
    void reset(bool resetSubControllers = true, bool resetCPsController = true) override;
    void registerQMLProperties(QQmlEngine* engine, const QString& prefix) override;
    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) override;
    void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                          bool updateEngine) override;
    // Tells the user of stored values the image's corrections could not keep.
    void prepareInitialState(const std::string& parameters,
                             vel::plugin::logic::IImageContainer::ParamsSource source) override;

private:
    void addSettingRelatedStringModels(const QJsonDocument& correctionModel);
    PrinterResolutionModel* resolutionModel(const QString& modelName) const;
    Orv::Dictionary snapshot();
    void pushResolutionCommand(const Orv::Dictionary& before);
    void updateSoftProofZoom();
    void guardSoftProof();

    ui::image::ZoomUIController& zoom;
    std::shared_ptr<ui::history::HistoryCommandController> historyController;
    std::unique_ptr<ui::colorRanges::ColorRangesController> colorRanges;
    std::unique_ptr<PluginSettingsController> inks;
    std::shared_ptr<MeasurementUnitsController> units;
    DisplayModeController displayModes;
    std::unique_ptr<PrinterResolutionModel> continuousToneResolution;
    std::unique_ptr<PrinterResolutionModel> inkjetResolution;
    QSizeF basePrintSize{100.0, 100.0};
    std::unique_ptr<ui::settings::SettingsPropertyController> defaultLocalAdjustment;
    std::unique_ptr<ui::settings::SettingsPropertyController> displayImageSizeSliders;
    std::unique_ptr<ImpressionScalingFactor> scalingFactor;
    ui::settings::Settings& settingsObject;
};

} // namespace ui::out_sharp
