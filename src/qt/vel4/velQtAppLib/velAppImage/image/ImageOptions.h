#pragma once

#include "IImageContainer.h"

#include <QObject>
#include <QVariant>
#include <cstdint>
#include <memory>

namespace ui::settings {
class Settings;
class SettingsPropertyController;
} // namespace ui::settings

namespace ui::image {

// The options of an ordinary save, as the user chose them in the settings
// window: TIFF compression and layout take effect once confirmed there, the
// JPEG quality at once.
class ImageOptions : public QObject {
    Q_OBJECT
    Q_PROPERTY(ui::settings::SettingsPropertyController* tiffCompression READ tiffCompression NOTIFY
                   tiffCompressionControllerChanged)
    Q_PROPERTY(ui::settings::SettingsPropertyController* tiffType READ tiffType NOTIFY tiffTypeControllerChanged)
    Q_PROPERTY(int jpegQualityPercentValue READ jpegQualityPercentValue WRITE setJpegQualityPercentValue NOTIFY
                   jpegQualityPercentValueChanged)

public:
    // The settings object must outlive this one.
    explicit ImageOptions(ui::settings::Settings& settings);
    ~ImageOptions() override;

    ui::settings::SettingsPropertyController* tiffCompression() const { return m_tiffCompression.get(); }
    ui::settings::SettingsPropertyController* tiffType() const { return m_tiffType.get(); }
    int jpegQualityPercentValue() const { return m_jpegQualityPercentValue; }
    void setJpegQualityPercentValue(int value);

    vel::plugin::logic::IImageContainer::SaveOptions saveOptions() const;

Q_SIGNALS:
    void tiffCompressionControllerChanged();
    void tiffTypeControllerChanged();
    void jpegQualityPercentValueChanged(int jpegQualityPercentValue);

public Q_SLOTS:
    void tiffCompressionSettingConfirmed(int index, QVariant value);
    void tiffTypeSettingConfirmed(int index, QVariant value);

private:
    void setQuality(std::uint32_t percent);

    ui::settings::Settings& m_settings;
    std::unique_ptr<ui::settings::SettingsPropertyController> m_tiffCompression;
    std::unique_ptr<ui::settings::SettingsPropertyController> m_tiffType;
    std::int32_t m_confirmedTiffCompression = 0;
    std::int32_t m_confirmedTiffType = 0;
    std::int32_t m_jpegQualityPercentValue = 80;
    std::int32_t m_confirmedJpegQuality = 80;
};

} // namespace ui::image
