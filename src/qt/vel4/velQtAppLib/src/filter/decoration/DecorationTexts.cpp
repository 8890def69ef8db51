/*
 * Turns numbers into whole-number labels with a degree or percent sign. The range variants first
 * scale the value to its share of the range, so minimum and maximum must differ.
 */
#include "filter/decoration/DecorationTexts.h"

#include <cmath>

namespace ui::filter::decoration {

namespace {
QString whole(double value, const QString& unit)
{
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return QString::number(static_cast<qlonglong>(std::llround(value))) + unit;
}
} // namespace

QString formatDegrees(double value)
{
    return whole(value, QStringLiteral("\u00B0"));
}

QString formatPercent(double value)
{
    return whole(value, QStringLiteral("%"));
}

QString formatPercentOfRange(double value, double minimum, double maximum)
{
    return formatPercent((value - minimum) * 100.0 / (maximum - minimum));
}

QString formatPercentOfRangeUp(double value, double minimum, double maximum)
{
    // Rounds up instead of to the nearest: 1 in the range 0 to 3 gives 34%, where
    // formatPercentOfRange gives 33%.
    return QString::number(static_cast<qlonglong>(std::ceil((value - minimum) * 100.0 / (maximum - minimum)))) +
           QStringLiteral("%");
}

} // namespace ui::filter::decoration
