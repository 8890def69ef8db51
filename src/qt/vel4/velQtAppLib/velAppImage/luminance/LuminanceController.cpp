/*
 * Keeps two records of the luminance zones in step: the model holds the pressed and hovered state
 * of the buttons, the drawer holds which zones are hatched into the preview. A press or hover goes
 * to the model first, then to the drawer. For a zone that is only hovered the two differ: active
 * in the drawer, not pressed in the model.
 */
#include "luminance/LuminanceController.h"

#include "luminance/LuminanceDrawer.h"
#include "luminance/LuminanceModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <utility>
#include <vector>

namespace ui::luminance {

const QString kZoneColorKey = QStringLiteral("zoneColor");
const QString kOverlayColorKey = QStringLiteral("overlayColor");

namespace {

// An entry that is no object or lacks a key still yields a pair, with empty strings, so the later
// zones keep their index.
std::vector<std::pair<QString, QString>> zoneColors(const QJsonDocument& parameters)
{
    std::vector<std::pair<QString, QString>> colors;
    if (parameters.isEmpty())
        return colors;
    for (const QJsonValue& zone : parameters.array()) {
        const QJsonObject object = zone.toObject();
        colors.emplace_back(object.value(kZoneColorKey).toString(),
                            object.value(kOverlayColorKey).toString());
    }
    return colors;
}

} // namespace

// The model member is declared before the drawer, so its rows exist when the drawer's constructor
// reads the overlay colors from them.
LuminanceController::LuminanceController(const QJsonDocument& parameters, QObject* parent)
    : QObject(parent), zones(std::make_unique<LuminanceModel>(zoneColors(parameters))),
      zoneDrawer(std::make_shared<image::LuminanceDrawer>(*zones))
{
}

LuminanceController::~LuminanceController() = default;

QAbstractListModel* LuminanceController::model() const
{
    return zones.get();
}

void LuminanceController::activateLuminance(int index, bool value)
{
    // The panel passes the rows of its buttons only.
    if (index < 0)
        return;
    zones->activateLuminance(index, value);
    zoneDrawer->activateLuminance(index, value);
}

void LuminanceController::hoverLuminance(int index, bool value)
{
    if (index < 0)
        return;
    zones->hoverLuminance(index, value);
    if (value) {
        zoneDrawer->activateLuminance(index, true);
        return;
    }
    // The drawer has one flag for press and hover alike, so the model decides here: a pressed zone
    // stays hatched when the pointer leaves, one that was only hovered goes off.
    if (!zones->data(zones->index(index, 0), LuminanceModel::UiPressedRole).toBool())
        zoneDrawer->activateLuminance(index, false);
}

void LuminanceController::setEnableLuminance(bool value)
{
    if (value == enabled)
        return;
    enabled = value;
    zoneDrawer->setEnabled(value);
    Q_EMIT enableLuminanceChanged();
}

void LuminanceController::reset()
{
    if (!enabled) {
        enabled = true;
        Q_EMIT enableLuminanceChanged();
    }
    zones->reset();
    zoneDrawer->reset();
}

} // namespace ui::luminance
