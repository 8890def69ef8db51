#pragma once

#include "preset/Preset.h"

#include <QRegularExpression>
#include <QString>

namespace ui::image {

// What a thumbnail request of an image provider names: a preset kind and a name.
struct ProviderRequestId {
    ui::preset::Preset::Type type = ui::preset::Preset::INVALID;
    QString name;
};

// "thumbnail-image_", the preset type number, "_" and the preset name,
// matched anywhere in the percent-decoded id; only read, so any thread may
// match it.
extern const QRegularExpression kProviderRequestIdPattern;

// Reads "thumbnail-image_<type>_<name>" (percent-encoded); thread-safe. An
// id without that form gives INVALID and an empty name, with a log line.
ProviderRequestId parseProviderRequestId(const QString& id);

} // namespace ui::image
