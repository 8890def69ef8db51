#pragma once

#include <QObject>
#include <QVariant>
#include <cstdint>
#include <memory>

namespace ui::settings {
class Settings;
class SettingsPropertyController;
} // namespace ui::settings

namespace ui::image {

// The compare mode of the preview, remembered between runs, and the
// preference that picks the mode used at start.
class ImagePreviewZoneController : public QObject {
    Q_OBJECT
    Q_PROPERTY(Mode mode READ mode WRITE setModePersistent NOTIFY modeChanged)
    Q_PROPERTY(ui::settings::SettingsPropertyController* controller READ controller NOTIFY controllerChanged)

public:
    enum class Mode : std::int32_t {
        INPUT = 0,
        OUTPUT = 1,
        SPLIT_HORIZONTAL = 2,
        SPLIT_VERTICAL = 3,
        SIDE_BY_SIDE_HORIZONTAL = 4,
        SIDE_BY_SIDE_VERTICAL = 5,
    };
    Q_ENUM(Mode)

    explicit ImagePreviewZoneController(ui::settings::Settings& settings, QObject* parent = nullptr);
    ~ImagePreviewZoneController() override;

    Mode mode() const { return currentMode; }
    // A temporary switch (persist false) leaves the remembered mode alone.
    void setMode(Mode mode, bool persist = true);
    settings::SettingsPropertyController* controller() const { return preferences.get(); }

    // Both as the types "ImagePreviewZoneController" and "PreviewZoneMode".
    static void registerQmlTypes();

Q_SIGNALS:
    void modeChanged(ui::image::ImagePreviewZoneController::Mode mode);
    // Raised by the code that creates the controller when new pixels are ready.
    void inputImageUpdated();
    void outputImageUpdated();
    void controllerChanged();

private Q_SLOTS:
    void settingConfirmed(int index, QVariant value);

private:
    void setModePersistent(Mode mode) { setMode(mode, true); }

    settings::Settings& settings;
    Mode currentMode = Mode::OUTPUT;
    std::unique_ptr<settings::SettingsPropertyController> preferences;
};

} // namespace ui::image
