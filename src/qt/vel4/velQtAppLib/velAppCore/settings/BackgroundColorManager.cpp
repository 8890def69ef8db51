/*
 * Keeps the current background as an index into a fixed palette and stores that index whenever it
 * changes. Cycling, picking by index, setting a colour and confirming a row in the settings window
 * all end in makeCurrent, which alone stores and signals. Colours and indexes that the palette
 * does not have are ignored.
 */
#include "settings/BackgroundColorManager.h"

#include "settings/Settings.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui::common {

namespace {

// Both keys name stored values; a changed spelling would lose what users have saved.
const QString kBackgroundSettingKey = QStringLiteral("backgroundSetting");
const QString kLastUsedBackgroundKey = QStringLiteral("lastUsedbackground");
// The position of "Use last setting" in the constructor's rows; it must move with that row.
constexpr int kUseLastSettingRow = 4;
// An index into the palette, here #414141, shown until a valid stored index replaces it.
constexpr int kDarkGray = 2;
constexpr const char* kContext = "ui::common::BackgroundColorManager";

QString tr_(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

} // namespace

BackgroundColorManager::BackgroundColorManager(ui::settings::Settings& settings_)
    : settings(settings_),
      palette{QColor(QStringLiteral("#FFFFFF")), QColor(QStringLiteral("#979797")), QColor(QStringLiteral("#414141")),
              QColor(QStringLiteral("#000000"))},
      current(kDarkGray)
{
    // The texts are translated here, so a translator must be installed before construction. The
    // last row has no colour on purpose: confirming it changes nothing.
    QList<ui::settings::SettingsPropertyModel::Row> rows = {
        {tr_("White"), palette[0]},
        {tr_("Gray"), palette[1]},
        {tr_("Dark Gray"), palette[2]},
        {tr_("Black"), palette[3]},
        {tr_("Use last setting"), QVariant()},
    };
    choice = std::make_unique<ui::settings::SettingsPropertyController>(
        settings, std::make_unique<ui::settings::SettingsPropertyModel>(rows), kUseLastSettingRow,
        kBackgroundSettingKey, true);

    bool isNumber = false;
    // A missing key gives -1, and text that is no number clears isNumber; both keep dark grey, as
    // does an index such as 7. A stored 3 gives black.
    const int lastUsed = settings.value(kLastUsedBackgroundKey, -1).toInt(&isNumber);
    if (isNumber && lastUsed >= 0 && lastUsed < static_cast<int>(palette.size()))
        makeCurrent(lastUsed);

    connect(choice.get(), &ui::settings::SettingsPropertyController::currentIndexConfirmed, this,
            &BackgroundColorManager::settingConfirmed);
    settings.addPropertyController(choice.get(), ui::settings::Settings::General);
}

BackgroundColorManager::~BackgroundColorManager() = default;

void BackgroundColorManager::settingConfirmed(int, QVariant value)
{
    // The empty value of "Use last setting" stops here, so the colour shown last stays.
    if (!value.canConvert<QColor>())
        return;
    const QColor color = value.value<QColor>();
    // Text can convert to QColor and still name no colour.
    if (!color.isValid())
        return;
    if (const int found = indexOf(color); found >= 0)
        makeCurrent(found);
}

void BackgroundColorManager::setBackgroundColor(QColor color)
{
    if (const int found = indexOf(color); found >= 0)
        makeCurrent(found);
}

void BackgroundColorManager::selectNextColor()
{
    // Wraps from black to white: (3 + 1) % 4 is 0.
    makeCurrent((current + 1) % static_cast<int>(palette.size()));
}

void BackgroundColorManager::selectColorIndex(int index)
{
    if (index >= 0 && index < static_cast<int>(palette.size()))
        makeCurrent(index);
}

void BackgroundColorManager::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

void BackgroundColorManager::makeCurrent(int index)
{
    if (index == current)
        return;
    // Set before the signal, because backgroundColor() reads the palette through it.
    current = index;
    settings.setValue(kLastUsedBackgroundKey, index);
    Q_EMIT backgroundColorChanged(palette[index]);
}

int BackgroundColorManager::indexOf(const QColor& color) const
{
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        // QColor equality includes alpha and the colour spec, so a half-transparent white is not
        // found.
        if (palette[i] == color)
            return i;
    }
    return -1;
}

} // namespace ui::common
