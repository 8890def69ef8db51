/*
 * Fills the rows once from the color pairs; after that only the pressed and hovered flags change,
 * through small functions handed to updateElem.
 */
#include "luminance/LuminanceModel.h"

namespace ui::luminance {

LuminanceModel::LuminanceModel(const std::vector<std::pair<QString, QString>>& colors, QObject* parent)
    : AbstractListModel(parent)
{
    // Listed in the order of the Roles enum, through which the drawer reads the overlay color and
    // the controller the pressed flag; change both together.
    roles = {
        {"uiColor", [](const ModelData& zone) { return QVariant(zone.zoneColor); }},
        {"uiBorderColor", [](const ModelData& zone) { return QVariant(zone.overlayColor); }},
        {"uiPressed", [](const ModelData& zone) { return QVariant(zone.pressed); }},
        {"uiHovered", [](const ModelData& zone) { return QVariant(zone.hovered); }},
    };
    // No view can be attached during construction, so the rows are added without insert
    // notifications.
    for (const auto& [zoneColor, overlayColor] : colors)
        elements.push_back({zoneColor, overlayColor});
}

void LuminanceModel::activateLuminance(int index, bool value)
{
    if (index >= 0 && index < rowCount())
        updateElem(index, [value](ModelData& zone) { zone.pressed = value; });
}

void LuminanceModel::hoverLuminance(int index, bool value)
{
    if (index >= 0 && index < rowCount())
        updateElem(index, [value](ModelData& zone) { zone.hovered = value; });
}

void LuminanceModel::reset()
{
    for (int row = 0; row < rowCount(); ++row)
        updateElem(row, [](ModelData& zone) { zone.pressed = false; });
}

} // namespace ui::luminance
