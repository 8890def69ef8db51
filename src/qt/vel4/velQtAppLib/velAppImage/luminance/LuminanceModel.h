#pragma once

#include "common/AbstractListModel.h"

#include <QString>
#include <utility>
#include <vector>

namespace ui::luminance {

struct ModelData {
    QString zoneColor;
    QString overlayColor;
    bool pressed = false;
    bool hovered = false;
    bool operator==(const ModelData&) const = default;
};

// The buttons of the luminance panel, one row per zone (darkest first): the
// zone's grey, its overlay color and whether it is pressed or hovered.
class LuminanceModel : public common::AbstractListModel<std::vector<ModelData>> {
    Q_OBJECT

public:
    enum Roles { UiColorRole = Qt::UserRole + 1, UiBorderColorRole, UiPressedRole, UiHoveredRole };

    // One row per (zoneColor, overlayColor) pair.
    explicit LuminanceModel(const std::vector<std::pair<QString, QString>>& colors, QObject* parent = nullptr);

    // A zone outside the rows is ignored.
    void activateLuminance(int index, bool value);
    void hoverLuminance(int index, bool value);
    // Releases every button; hover stays.
    void reset();
};

} // namespace ui::luminance
