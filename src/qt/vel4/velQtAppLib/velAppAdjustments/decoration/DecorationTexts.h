#pragma once

#include <QString>

// The value texts of the decorations' tooltips and undo rows.
namespace ui::filter::decoration {

// Nearest whole number (halves away from zero) with its sign.
QString formatDegrees(double value);
QString formatPercent(double value);
// The value's place in the range as a whole percentage, rounded to the
// nearest or up.
QString formatPercentOfRange(double value, double minimum, double maximum);
QString formatPercentOfRangeUp(double value, double minimum, double maximum);

// A word of the decorations' tooltips, translated.
QString decorationText(const char* text);
// "<translated name> <value text>", the decorations' tooltip.
QString decorationTooltip(const char* name, const QString& value);

} // namespace ui::filter::decoration
