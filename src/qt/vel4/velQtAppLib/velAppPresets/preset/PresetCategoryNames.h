#pragma once

#include <QString>

namespace ui::preset {

// The shipped categories that saved and imported presets are linked to.
inline const QString kAllPersonalCategory = QStringLiteral(" All Personal");
inline const QString kCustomCategory = QStringLiteral("Custom");
inline const QString kImportedCategory = QStringLiteral("Imported");

} // namespace ui::preset
