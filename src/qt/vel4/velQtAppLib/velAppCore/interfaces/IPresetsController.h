#pragma once

#include <orv/Value.h>

#include <QString>

namespace ui::preset {

// The presets as their thumbnails and the refresh of them read them.
class IPresetsController {
public:
    virtual ~IPresetsController() = default;
    // The corrections of the preset with that name, from the presets model.
    virtual Orv::Dictionary presetParameters(const QString& name) const = 0;
};

} // namespace ui::preset
