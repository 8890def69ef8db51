#pragma once

#include "preset/Preset.h"

#include <QString>

namespace ui::image {

// What a thumbnail request of an image provider names: a preset kind and a name.
struct ProviderRequestId {
    ui::preset::Preset::Type type = ui::preset::Preset::INVALID;
    QString name;
};

// Reads "thumbnail-image_<type>_<name>" (percent-encoded); thread-safe.
ProviderRequestId parseProviderRequestId(const QString& id);

} // namespace ui::image
