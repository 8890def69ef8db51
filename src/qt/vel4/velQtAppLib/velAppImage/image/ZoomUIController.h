#pragma once

#include "image/ImagePreviewZoneController.h"
#include "image/ZoomModel.h"

#include <QAbstractListModel>
#include <QObject>
#include <QSize>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vel::plugin::logic {
class IZoomController;
}

namespace ui::settings {
class Settings;
class SettingsPropertyController;
} // namespace ui::settings

namespace ui::image {

// The preview's zoom, split into the scale level at which the engine
// renders the preview (2^-scaleLevel of full size) and a display factor.
struct ScaledZoom {
    std::int32_t scaleLevel = 0;
    float factor = 1.0f;

    // The logical zoom it stands for.
    float total() const;
};

// Zoom of the preview: named levels (fit, fill, fixed ratios) and free
// custom zooms, remembered between runs, with the preference that picks the
// zoom used at start. Fit and fill are logical zooms (one image pixel per
// device-independent pixel is 1); fixed and custom zooms are physical (the
// percentage shown), which the device pixel ratio divides.
class ZoomUIController : public QObject {
    Q_OBJECT
    Q_PROPERTY(float zoomFactor READ zoomFactor NOTIFY zoomLevelUpdated)
    Q_PROPERTY(QSize zoomedImageSize READ zoomedImageSize NOTIFY zoomLevelUpdated)
    Q_PROPERTY(QSize originalImageSize READ originalImageSize NOTIFY originalImageSizeChanged)
    Q_PROPERTY(ui::image::ZoomModelItem::ZoomLevel zoomLevel READ zoomLevel NOTIFY zoomLevelUpdated)
    Q_PROPERTY(ui::settings::SettingsPropertyController* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(QAbstractListModel* zoomModel READ zoomModelPtr CONSTANT)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY devicePixelRatioChanged)

public:
    using ZoomLevel = ZoomModelItem::ZoomLevel;
    using Mode = ImagePreviewZoneController::Mode;

    // The preview zone controller is read here only, for the remembered zoom.
    ZoomUIController(ui::settings::Settings& settings, std::shared_ptr<vel::plugin::logic::IZoomController> zoomController,
                     const ImagePreviewZoneController* previewZoneController, QObject* parent = nullptr);
    ~ZoomUIController() override;

    Q_INVOKABLE void zoomUI(ui::image::ZoomModelItem::ZoomLevel zoomLevel, bool userTriggered = true);
    // A typed percentage, from 1 to 1600.
    Q_INVOKABLE void zoomPercents(int percents);
    Q_INVOKABLE void zoomIn(ui::image::ImagePreviewZoneController::Mode previewMode);
    Q_INVOKABLE void zoomOut(ui::image::ImagePreviewZoneController::Mode previewMode);
    // The preview zone's new logical size.
    Q_INVOKABLE void recalculate(QSize size);

    // The total logical zoom: the scale level's factor times the display factor.
    float zoomFactor() const;
    QSize zoomedImageSize() const;
    QSize zoomedImageHalfSize() const;
    QSize originalImageSize() const { return imageSize; }
    ZoomLevel zoomLevel() const { return level; }
    settings::SettingsPropertyController* controller() const { return preferences.get(); }
    ZoomModel& zoomModel() { return model; }
    double devicePixelRatio() const { return pixelRatio; }
    void setDevicePixelRatio(double ratio);

    void setZoomLevel(ZoomLevel level);
    // A physical zoom, unclamped.
    void setCustomZoom(float zoom);
    ScaledZoom zoomFactorForLevel(ZoomLevel level) const;
    void setOriginalImageSize(QSize size);
    void reapplyZoom();
    // Back to the zoom before the latest change.
    void reapplyCustomZoom();
    void zoomByWheelStep(int steps);
    // The scale level of the latest output preview.
    void setPreviewScaleLevel(int level);
    float zoomFactorScaled(bool scaled) const;
    std::shared_ptr<vel::plugin::logic::IZoomController> logicZoomController() const { return logicZoom; }

Q_SIGNALS:
    void zoomLevelUpdated(ui::image::ZoomModelItem::ZoomLevel zoomLevel);
    void controllerChanged();
    void originalImageSizeChanged();
    void devicePixelRatioChanged();

private Q_SLOTS:
    void settingConfirmed(int index, QVariant value);

private:
    ScaledZoom scaledZoomFor(float zoom) const;
    ScaledZoom fitFillZoom(Qt::AspectRatioMode rule, ZoomLevel fitFill) const;
    void applyScaledZoom(const ScaledZoom& zoom);
    void stepZoom(Mode previewMode, int direction);
    std::vector<std::pair<ZoomLevel, float>> sortedZoomLevels(Mode previewMode) const;
    void restoreLastZoom(const ImagePreviewZoneController& previewZone);
    QAbstractListModel* zoomModelPtr() { return &model; }

    settings::Settings& settings;
    std::shared_ptr<vel::plugin::logic::IZoomController> logicZoom;
    float uiFactor = 1.0f;
    QSize previewZoneSize;
    float customZoom = 1.0f;
    ZoomLevel level = ZoomLevel::FIT;
    float previousZoom = 1.0f;
    QSize imageSize;
    ZoomModel model;
    std::unique_ptr<settings::SettingsPropertyController> preferences;
    double pixelRatio = 1.0;
    std::int32_t previewScaleMultiplier = 1;
};

// "ZoomUIController" in "VelTypes" and its levels as "ZoomLevel" in "ZoomLevel".
void registerZoomQmlTypes();

} // namespace ui::image
