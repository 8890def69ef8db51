#pragma once

#include "customTypes/AreaAddingTool.h"
#include "customTypes/DecorationHandlerType.h"
#include "filter/VelCorrectionStringModel.h"
#include "controlPoint/LocalAdjustmentSelectType.h"
#include "quell/NoiseMeasureModel.h"

#include "IImageContainer.h"

#include <orv/Value.h>

#include <QAbstractListModel>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QQmlEngine;

namespace vel::plugin::logic {
class IGeneralProcessingEngine;
}
namespace ui::history {
class HistoryCommandController;
class QuellHistoryCommandController;
} // namespace ui::history
namespace ui::image {
class NavigatorUIController;
}
namespace ui::settings {
class Settings;
class SettingsPropertyController;
} // namespace ui::settings

namespace ui::quell {

class ProfilesController;

// The noise measurement of the image being edited: automatic and manual
// estimations through the engine, the measurement rectangles, the prompt
// state the views show, noise profiles applied, restored and saved, and the
// parameters that carry the measurement into the corrections. It works on
// the record of the active image, which the history controller hands over.
// GUI thread only.
class NoiseMeasureController : public ui::velControls::AreaAddingTool,
                               public std::enable_shared_from_this<NoiseMeasureController> {
    Q_OBJECT
    Q_PROPERTY(PromptState promptState READ promptState NOTIFY promptStateChanged)
    Q_PROPERTY(QuellActiveFilter activeFilter READ activeFilter WRITE setActiveFilter NOTIFY activeFilterChanged)
    Q_PROPERTY(bool noiseRectanglesVisible READ noiseRectanglesVisible NOTIFY activeFilterChanged)
    Q_PROPERTY(QAbstractListModel* noiseRectanglesModel READ noiseRectanglesModel NOTIFY modelChanged)
    Q_PROPERTY(QString appliedProfileName READ appliedProfileName NOTIFY appliedProfileNameChanged)

public:
    enum class PromptState {
        EMPTY = 0,
        EMPTY_MODIFIED = 1,
        AUTOMATIC = 2,
        MANUAL = 3,
        MEASURED_MODIFIED = 4,
        FILE = 5,
        LAST_USED = 6,
        BYTE = 7,
    };
    Q_ENUM(PromptState)

    enum class QuellActiveFilter { MEASURE = 0, REDUCE = 1, JPEGARTIFACT = 2, DEBANDING = 3 };
    Q_ENUM(QuellActiveFilter)

    enum DefaultProfileSetting { DoNothing = 0, AutoLoadProfile = 1, LastUsedProfile = 2, ExifDataProfile = 3 };
    Q_ENUM(DefaultProfileSetting)

    // The measurement of one open image.
    struct ImageNoiseInfo {
        ImageNoiseInfo();

        Orv::Dictionary parameters;
        std::vector<std::uint8_t> noiseData;
        std::unique_ptr<NoiseMeasureModel> model;
        PromptState promptState = PromptState::EMPTY;
        int measureMode = 0;
        // The profile file that gave noiseData; empty when measured or taken from parameters.
        QString profilePath;
        // Counts the choices of noise data made for this image: an estimation
        // answers only if no later measurement or profile came in between.
        std::uint64_t noiseChoice = 0;
    };

    NoiseMeasureController(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine,
                           std::shared_ptr<ui::history::HistoryCommandController> history,
                           ui::image::NavigatorUIController* navigator, ui::settings::Settings& settings,
                           std::shared_ptr<ProfilesController> profiles, QObject* parent = nullptr);
    ~NoiseMeasureController() override;

    PromptState promptState() const;
    QuellActiveFilter activeFilter() const;
    void setActiveFilter(QuellActiveFilter filter);
    bool isAddingAreaEnabled() const override { return addingAreaEnabled; }
    bool noiseRectanglesVisible() const { return activeFilter() == QuellActiveFilter::MEASURE; }
    QAbstractListModel* noiseRectanglesModel() const;
    QString appliedProfileName() const;

    // Needs the controller to be owned by a shared pointer.
    void attachToHistory();
    void setImageNoiseInfo(const std::shared_ptr<ImageNoiseInfo>& info);
    const std::shared_ptr<ImageNoiseInfo>& imageNoiseInfo() const { return current; }
    void registerQmlProperties(QQmlEngine& engine, const QString& name);
    Orv::Dictionary getNoiseParameters() const;
    bool hasNoiseParameters() const;
    // Whether an estimation asked for has neither answered nor been given up.
    bool isEstimating() const { return estimationsOnTheirWay > 0; }
    void measureAutoNoiseProfile();
    void measureManualNoiseProfile();

    // Profiles and the policy at image opening.
    void applyProfileImpl(const QString& path, PromptState state);
    bool setNoiseProfile(const Orv::Dictionary& parameters);
    void loadProfile(const Orv::Dictionary& parameters, vel::plugin::logic::IImageContainer::ParamsSource source);
    void autoLoadProfile();
    void loadLastUsedProfile();
    void applyExifProfile();
    QString findBestProfileInFolder(const std::string& iso, const std::string& model, double& best) const;
    QString lastProfilePath() const;
    ui::settings::SettingsPropertyController& defaultProfileSetting() const { return *profileSetting; }
    VelCorrectionStringModel& measureMethodModel() { return methodModel; }

    // Drawing and editing the rectangles.
    void disableAddingAreaMode() override;
    void addNoiseRectAt(QPointF normalizedPoint) override;
    void dragNewNoiseRect(QPointF previewPosition) override;
    void finishNewNoiseRect() override;
    void updateRectsUIInfo();
    void setRectsFromValueArray(const Orv::ValueArray& rects);
    Orv::ValueArray rectsToValueArray() const;
    QRectF constrainRect(ui::DecorationHandlerType handler, QRectF rect) const;

public Q_SLOTS:
    void reset();
    void measureNoise();
    void restoreNoiseProfile();
    void enableAddingAreaMode();
    void setAutoMeasureMode(int measureMode);
    void applyProfile(const QString& profilePath);
    bool save(const QUrl& url);
    QString getDefaultProfileName() const;
    void selectElementsByRect(QRect rect, bool appendToOthers);
    void selectRect(std::size_t index, bool select, ui::controlPoint::LocalAdjustmentSelectTypeClass::Value selectType);
    void removeSelectedNoiseRects();
    void moveHandler(std::size_t index, ui::DecorationHandlerType handlerType, QPointF point);
    void normalizeRect(std::size_t index);

Q_SIGNALS:
    void noiseMeasuredChanged();
    void promptStateChanged();
    void activeFilterChanged();
    void appliedProfileNameChanged();
    void modelChanged();
    // The last estimation on its way has ended: answered (after its own
    // signals), dropped by the engine, failed, or answered too late to count.
    void estimationsEnded();

private:
    using EstimationResult = void (NoiseMeasureController::*)(ImageNoiseInfo&, const Orv::Dictionary&);

    // Asks for an estimation whose result goes to the record that asked,
    // while it is still the current one and this controller still exists.
    void requestEstimation(EstimationResult handler);
    void endEstimation();
    void onAutoEstimation(ImageNoiseInfo& info, const Orv::Dictionary& result);
    void onManualEstimation(ImageNoiseInfo& info, const Orv::Dictionary& result);
    void setPromptState(PromptState state);
    // Rectangles changed after a measurement or profile: out of date.
    void markMeasurementModified();
    // Replaces the rows by none.
    void clearRects();
    QRectF toPreview(const QRectF& rect) const;
    QRectF toNormalized(const QRectF& rect) const;
    NoiseRectInfo rectFromValue(const Orv::Value& value) const;
    void updateRow(std::size_t index, const QRectF& rect);
    // The current record's model when it has the row; logged otherwise.
    NoiseMeasureModel* modelWithRow(std::size_t index, const char* operation) const;
    QSizeF minimumSide() const;
    QSizeF maximumSide() const;
    std::shared_ptr<const Orv::Exif> exif() const;
    void saveLastUsedProfile();

    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    std::shared_ptr<ui::history::QuellHistoryCommandController> history;
    ui::image::NavigatorUIController* navigator;
    ui::settings::Settings& settings;
    ui::settings::SettingsPropertyController* profileSetting;
    std::shared_ptr<ProfilesController> profiles;
    bool addingAreaEnabled = false;
    VelCorrectionStringModel methodModel;
    std::shared_ptr<ImageNoiseInfo> current;
    QuellActiveFilter storedActiveFilter = QuellActiveFilter::MEASURE;
    std::uint64_t estimationsOnTheirWay = 0;
};

} // namespace ui::quell

Q_DECLARE_METATYPE(ui::quell::NoiseMeasureController::DefaultProfileSetting)
