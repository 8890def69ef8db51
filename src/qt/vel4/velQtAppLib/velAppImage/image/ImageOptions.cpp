/*
 * Gathers the TIFF and JPEG choices for a save and hands them out as one SaveOptions value. The
 * TIFF controllers report a confirmed choice to two slots, which store the number that saveOptions
 * later reads. Every change of the JPEG quality goes through setQuality, be it a stored value, a
 * property write, a reset or a reload, so the cap and the change signal sit in one place. A second
 * copy of the quality keeps the value last loaded or saved, and a reload goes back to it.
 */
#include "image/ImageOptions.h"

#include "common/ApplicationConfiguration.h"
#include "settings/PropertyControllers.h"
#include "settings/Settings.h"
#include "settings/SettingsPropertyModel.h"

#include <QCoreApplication>
#include <algorithm>

namespace ui::image {

namespace {

constexpr auto kContext = "ui::image::ImageOptions";
constexpr int kDefaultJpegQuality = 80;
constexpr std::uint32_t kMaxJpegQuality = 100;

std::unique_ptr<settings::SettingsPropertyController> makeController(settings::Settings& owner, const char* key,
                                                                     const char* first, const char* second)
{
    auto model = std::make_unique<settings::SettingsPropertyModel>(QList<settings::SettingsPropertyModel::Row>{
        {QCoreApplication::translate(kContext, first), 0},
        {QCoreApplication::translate(kContext, second), 1},
    });
    return std::make_unique<settings::SettingsPropertyController>(owner, std::move(model), 0,
                                                                  QString::fromLatin1(key), true);
}

} // namespace

ImageOptions::ImageOptions(settings::Settings& settings)
    : m_settings(settings), m_tiffCompression(makeController(settings, "TiffCompression", "No Compression", "LZW")),
      m_tiffType(makeController(settings, "TiffSaveType", "Stripes", "Tiles"))
{
    // The fallback -1 reads as a number but fails the test for 0 or more, so with nothing stored
    // the quality stays at 80. A stored 150 is remembered as 150, while setQuality makes 100 of
    // it.
    bool readable = false;
    const int stored = m_settings.value(QStringLiteral("JpegQuality"), -1).toInt(&readable);
    if (readable && stored >= 0) {
        m_confirmedJpegQuality = stored;
        setQuality(static_cast<std::uint32_t>(stored));
    }
    // Connected before the controllers are registered below, so a confirmation raised during
    // registration would still reach the slots.
    connect(m_tiffCompression.get(), &settings::SettingsPropertyController::currentIndexConfirmed, this,
            &ImageOptions::tiffCompressionSettingConfirmed);
    connect(m_tiffType.get(), &settings::SettingsPropertyController::currentIndexConfirmed, this,
            &ImageOptions::tiffTypeSettingConfirmed);

    // A Photoshop host takes no TIFF choices: it always gets plain stripes.
    if (common::ApplicationConfiguration::instance().host().type() != hostDetector::HostInfo::Photoshop) {
        m_settings.addPropertyController(m_tiffCompression.get(), settings::Settings::General);
        m_settings.addPropertyController(m_tiffType.get(), settings::Settings::General);
        // Changes only the current quality. The confirmed one moves on settingsSaved, so a reload
        // before the next save brings the old value back.
        connect(&m_settings, &settings::Settings::settingsReseted, this, [this] { setQuality(kDefaultJpegQuality); });
    }
    connect(&m_settings, &settings::Settings::settingsReloaded, this,
            [this] { setQuality(static_cast<std::uint32_t>(m_confirmedJpegQuality)); });
    connect(&m_settings, &settings::Settings::settingsSaved, this, [this] {
        m_confirmedJpegQuality = m_jpegQualityPercentValue;
        m_settings.setValue(QStringLiteral("JpegQuality"), m_jpegQualityPercentValue);
    });
}

ImageOptions::~ImageOptions()
{
    // The settings were given raw pointers and outlive this object, so both controllers must be
    // taken out before the unique_ptrs delete them.
    m_settings.removePropertyController(m_tiffCompression.get());
    m_settings.removePropertyController(m_tiffType.get());
}

void ImageOptions::setJpegQualityPercentValue(int value)
{
    setQuality(static_cast<std::uint32_t>(value));
}

void ImageOptions::setQuality(std::uint32_t percent)
{
    // Capping while still unsigned leaves one bound to check: 150 becomes 100, and the result lies
    // between 0 and 100, so the cast to a signed number can't overflow.
    const auto capped = static_cast<std::int32_t>(std::min(percent, kMaxJpegQuality));
    // An unchanged value raises no signal, so a binding that writes the value back comes to rest.
    if (capped == m_jpegQualityPercentValue)
        return;
    m_jpegQualityPercentValue = capped;
    Q_EMIT jpegQualityPercentValueChanged(capped);
}

vel::plugin::logic::IImageContainer::SaveOptions ImageOptions::saveOptions() const
{
    vel::plugin::logic::IImageContainer::SaveOptions options;
    options.tiffCompression = m_confirmedTiffCompression;
    options.tiffSaveType = m_confirmedTiffType;
    options.jpegQuality = static_cast<std::uint32_t>(m_jpegQualityPercentValue);
    return options;
}

void ImageOptions::tiffCompressionSettingConfirmed(int, QVariant value)
{
    // A value that doesn't convert to a number leaves the last confirmed choice in place.
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok)
        m_confirmedTiffCompression = number;
}

void ImageOptions::tiffTypeSettingConfirmed(int, QVariant value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (ok)
        m_confirmedTiffType = number;
}

} // namespace ui::image
