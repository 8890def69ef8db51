/*
 * Holds the current preview mode, passes lasting changes on to the settings and announces each
 * change. The constructor restores the last mode first and only then connects and registers the
 * preference. A confirmed preference and a write to the mode property both end in setMode with
 * persist set, so either one becomes the remembered mode.
 */
#include "image/ImagePreviewZoneController.h"

#include "settings/Settings.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace ui::image {

namespace {

const QString kLastUsedPreviewModeKey = QStringLiteral("lastUsedPreviewMode");
const QString kPreviewModeSettingKey = QStringLiteral("previewModeSetting");
// The three mode rows take 0 to 2, so the row appended after them is 3. Adding a mode row means
// raising this number too.
constexpr int kUseLastSettingRow = 3;
constexpr const char* kContext = "ui::image::ImagePreviewZoneController";

QString tr_(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

ImagePreviewZoneController::ImagePreviewZoneController(settings::Settings& settings_, QObject* parent)
    : QObject(parent), settings(settings_)
{
    QList<settings::SettingsPropertyModel::Row> rows = {
        {tr_("Single image preview"), QVariant::fromValue(Mode::OUTPUT)},
        {tr_("Split preview"), QVariant::fromValue(Mode::SPLIT_VERTICAL)},
        {tr_("Side-by-side preview"), QVariant::fromValue(Mode::SIDE_BY_SIDE_VERTICAL)},
    };
    auto model = std::make_unique<settings::SettingsPropertyModel>(rows);
    model->appendUseLastSetting();
    preferences = std::make_unique<settings::SettingsPropertyController>(settings, std::move(model), kUseLastSettingRow,
                                                                        kPreviewModeSettingKey, true);

    bool isNumber = false;
    // -1 stands for nothing stored and keeps the initial OUTPUT. A stored 3 switches to
    // SPLIT_VERTICAL.
    const int lastUsed = settings.value(kLastUsedPreviewModeKey, -1).toInt(&isNumber);
    if (isNumber && lastUsed != -1)
        setMode(static_cast<Mode>(lastUsed), true);

    // Follows the restore, so a mode confirmed during registration would replace the remembered
    // one and not the other way round.
    connect(preferences.get(), &settings::SettingsPropertyController::currentIndexConfirmed, this,
            &ImagePreviewZoneController::settingConfirmed);
    settings.addPropertyController(preferences.get(), settings::Settings::General);
}

ImagePreviewZoneController::~ImagePreviewZoneController()
{
    // Uses the settings reference a last time, so the settings must still be alive here.
    settings.removePropertyController(preferences.get());
}

void ImagePreviewZoneController::setMode(Mode mode, bool persist)
{
    if (mode == currentMode)
        return;
    currentMode = mode;
    // Comes before the signal, so when the slots run a lasting change has already been handed to
    // the settings.
    if (persist)
        settings.setValue(kLastUsedPreviewModeKey, static_cast<int>(mode));
    Q_EMIT modeChanged(mode);
}

void ImagePreviewZoneController::settingConfirmed(int, QVariant value)
{
    // An empty value, or one that can't become a Mode, leaves the current mode as it is.
    if (value.isValid() && value.canConvert<Mode>())
        setMode(value.value<Mode>(), true);
}

void ImagePreviewZoneController::registerQmlTypes()
{
    qmlRegisterUncreatableType<ImagePreviewZoneController>(
        "VelTypes", 1, 0, "ImagePreviewZoneController", QStringLiteral("Can not create ImagePreviewZoneController in QML"));
    qmlRegisterUncreatableType<ImagePreviewZoneController>("PreviewZoneMode", 1, 0, "PreviewZoneMode",
                                                          QStringLiteral("Can not create PreviewZoneMode in QML"));
}

} // namespace ui::image
