#pragma once

#include <QString>
#include <utility>

// Exposure values in thirds and halves of a stop, such as 1⅓ or -⅔. A third
// is kept as .33, a half as .51 and two thirds as .66, so that only those
// fractional parts show as signs.
namespace ui::common {

// snapped false: a decimal text unless the fractional part is a stored
// fraction; true: the nearest third or half, as a sign.
QString floatToDisplayString(float value, bool snapped);
// A typed value, a fraction sign anywhere in the text included, clamped to
// [range.first, range.second].
float parseFloatText(const QString& text, std::pair<float, float> range);
// The fractional part replaced by 0, .33, .51 or .66, or rounded to the
// next whole number away from zero.
float snapToFraction(float value);
// The number at the start of the text; 0 (logged) when it has none.
int parseInt(const QString& text);
// Takes "," and "." as the decimal point.
float parseFloat(const QString& text);

} // namespace ui::common
