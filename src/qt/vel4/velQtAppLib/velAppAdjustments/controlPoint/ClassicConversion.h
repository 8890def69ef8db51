#pragma once

#include "controlPoint/LocalAdjustment.h"

#include <QString>

namespace ui::controlPoint {

// The new tools' form of a classic adjustment: a point becomes an ellipse,
// a line an axial line; the id moves up by 1000. Throws std::logic_error for
// any other geometry.
LocalAdjustment convertClassicToAdvanced(const LocalAdjustment& classic, const QString& newName);

} // namespace ui::controlPoint
