/*
 * Formats numbers as whole degrees or percentages and joins them with translated names for the
 * tooltips.
 */
#include "decoration/DecorationTexts.h"

#include <QCoreApplication>

#include <cmath>

namespace ui::filter::decoration {

namespace {
QString whole(double value, const QString& unit)
{
    // Rounding to an integer first means -0.4 gives "0", not "-0".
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
    // The bounds must differ, since their distance is the divisor.
    return formatPercent((value - minimum) * 100.0 / (maximum - minimum));
}

QString formatPercentOfRangeUp(double value, double minimum, double maximum)
{
    // 1 in a range of 0 to 3 gives 34% here, but 33% from formatPercentOfRange.
    return QString::number(static_cast<qlonglong>(std::ceil((value - minimum) * 100.0 / (maximum - minimum)))) +
           QStringLiteral("%");
}

QString decorationText(const char* text)
{
    return QCoreApplication::translate("ui::filter::decoration", text);
}

QString decorationTooltip(const char* name, const QString& value)
{
    return QStringLiteral("%1 %2").arg(decorationText(name), value);
}

} // namespace ui::filter::decoration
