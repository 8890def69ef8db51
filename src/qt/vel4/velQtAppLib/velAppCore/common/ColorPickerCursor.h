#pragma once

#include <QCursor>

namespace ui::common {

// The color pickers' cursor: the pipette, and for a radius above 1 a circle
// of that radius (in view pixels) around the hot spot, where the color is
// sampled, with the pipette at its upper right.
QCursor makeColorPickerCursor(int radius);

} // namespace ui::common
