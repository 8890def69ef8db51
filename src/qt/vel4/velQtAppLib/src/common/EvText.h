#pragma once

#include "../../../logic/src/common/Utils.h"

#include <QString>

namespace ui::common {

// An exposure-like number as text, with thirds and halves shown as the
// glyphs "⅓", "½" and "⅔". The label style keeps other fractions with one
// decimal; the spin-box style rounds every value to a glyph or a whole
// number, the texts a spin box of exposure values offers. Never fails.
QString floatToDisplayString(float value, bool spinBoxStyle);

// The number a user typed or picked as exposure text: digits with "." or ","
// as the decimal separator, or a whole number with a glyph; clamped to the
// bounds. A text without leading digits counts as 0 before its fraction.
float parseFloatText(const QString& text, const vel::plugin::common::Interval& bounds);

// The value snapped to the nearest of its whole number, its thirds and its
// half (0.51, so that it shows as "½" and not as "1.5").
float splitFloat(float value);

} // namespace ui::common
