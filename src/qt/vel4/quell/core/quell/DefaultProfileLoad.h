#pragma once

#include <QString>

namespace ui::quell {

// The settings key (no prefix) of the choice of which noise profile an
// opened image gets.
inline const QString kDefaultProfileLoadKey = QStringLiteral("defaultProfileLoad");

} // namespace ui::quell
