#pragma once

#include "filter/CorrectionController.h"
#include "filter/VelCorrectionModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "hdrMerge/EVSpacingProxyModel.h"
#include "hdrMerge/MergeCorrectionDescription.h"
#include "hdrMerge/MergeInputImagesModel.h"
#include "hdrMerge/MergeOptionSettings.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <map>
#include <memory>

class QQmlEngine;

namespace ui::hdr {

// The options of the merging mode: the merge sliders and switches that the
// merge document describes, the brackets with their exposure values, the EV
// spacing and the merge preferences; what the HDR engine merges with.
class MergeCorrectionController : public CorrectionController {
    Q_OBJECT
    Q_PROPERTY(ui::settings::SettingsPropertyController* ghostReductionController READ ghostReductionController CONSTANT)
    Q_PROPERTY(ui::settings::SettingsPropertyController* ghostReductionStrengthController READ
                   ghostReductionStrengthController CONSTANT)
    Q_PROPERTY(ui::settings::SettingsPropertyController* chromaticAberrationController READ
                   chromaticAberrationController CONSTANT)
    Q_PROPERTY(ui::settings::SettingsPropertyController* correctionAlignmentController READ
                   correctionAlignmentController CONSTANT)
    Q_PROPERTY(ui::settings::ConfigBoolPropertyController* stackHolder READ stackHolder CONSTANT)
    Q_PROPERTY(ui::settings::ConfigBoolPropertyController* reimportHolder READ reimportHolder CONSTANT)
    Q_PROPERTY(bool chromaticPreviewEnabled READ chromaticPreviewEnabled WRITE setChromaticPreviewEnabled NOTIFY
                   chromaticPreviewEnabledChanged)
    Q_PROPERTY(QStringList predefinedEvs READ predefinedEvs CONSTANT)

public:
    MergeCorrectionController(const QJsonDocument& config,
                              const std::shared_ptr<vel::plugin::logic::IProcessingEngine>& engine,
                              const std::shared_ptr<ui::window::ProgressBarPopupController>& progress,
                              ui::settings::Settings& settings);
    ~MergeCorrectionController() override;

    Q_INVOKABLE void setValue(int idx, double value, const QString& modelName);
    Q_INVOKABLE void setEV(int idx, const QString& value);
    Q_INVOKABLE void setCorrectionEnabled(bool enabled, const QString& modelName);
    Q_INVOKABLE void setEVSpacingValue(int index);
    Q_INVOKABLE void setChromaticPreviewEnabled(bool enabled);

    void registerQMLProperties(QQmlEngine& engine, const QString& prefix);
    // Every option back to what a new series starts with.
    void resetToLaunchState();
    void setInputImages(const QList<QFileInfo>& files, const vel::plugin::logic::MergeImagesData& data);
    // The image of the smallest exposure value (the first on a tie); asked
    // only while there are images.
    QUrl lowestExposureImageUrl() const;
    void updateExposureRange();

    bool launchGhostReduction() const { return options.launchGhostReduction(); }
    double launchGhostReductionStrength() const { return options.launchGhostReductionStrength(); }
    bool launchChromaticAberration() const { return options.launchChromaticAberration(); }
    bool launchCorrectionAlignment() const { return options.launchCorrectionAlignment(); }

    ui::settings::SettingsPropertyController* ghostReductionController() const { return options.ghostReductionController(); }
    ui::settings::SettingsPropertyController* ghostReductionStrengthController() const
    {
        return options.ghostReductionStrengthController();
    }
    ui::settings::SettingsPropertyController* chromaticAberrationController() const
    {
        return options.chromaticAberrationController();
    }
    ui::settings::SettingsPropertyController* correctionAlignmentController() const
    {
        return options.correctionAlignmentController();
    }
    ui::settings::ConfigBoolPropertyController* stackHolder() const { return options.stackHolder(); }
    ui::settings::ConfigBoolPropertyController* reimportHolder() const { return options.reimportHolder(); }
    bool chromaticPreviewEnabled() const { return chromaticPreview; }
    QStringList predefinedEvs() const;

    MergeInputImagesModel& inputImagesModel() { return inputImages; }
    VelCorrectionStringModel& evSpacingModel() { return evSpacing; }
    EVSpacingProxyModel& evSpacingProxyModel() { return evSpacingProxy; }
    // The model of a name; null when the document has none.
    VelCorrectionModel* model(const QString& name) const;

    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) override;
    Orv::Dictionary convertToEngineParameters(Orv::Dictionary corrections) override { return corrections; }
    void prepareInitialState(const std::string&, vel::plugin::logic::IImageContainer::ParamsSource) override {}
    void applyCorrections(Orv::Dictionary, std::shared_ptr<Orv::Progress>, bool) override;

Q_SIGNALS:
    void chromaticPreviewEnabledChanged();

private:
    Orv::Dictionary correctionsOf(const QJsonObject& layout) const;
    void onEVSpacingChanged();

    std::map<QString, std::unique_ptr<VelCorrectionModel>> models;
    VelCorrectionStringModel evSpacing;
    EVSpacingProxyModel evSpacingProxy;
    MergeInputImagesModel inputImages;
    MergeOptionSettings options;
    bool chromaticPreview = false;
};

} // namespace ui::hdr
