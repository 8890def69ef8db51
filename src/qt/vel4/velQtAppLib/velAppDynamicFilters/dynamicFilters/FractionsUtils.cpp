/*
 * Converts exposure values between floats, texts with fraction signs and the stored thirds and
 * halves. Display and snapping split the value into a whole number and an unsigned fraction,
 * choose a sign or stored part by the fraction's range, then put the minus back. Parsing goes the
 * other way: the digits give the whole number, a sign found in the text replaces the decimals, and
 * the result is clamped.
 */
#include "dynamicFilters/FractionsUtils.h"

#include <QDebug>
#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <climits>

namespace ui::common {

namespace {

const QString kThird = QString::fromUtf8("⅓");
const QString kHalf = QString::fromUtf8("½");
const QString kTwoThirds = QString::fromUtf8("⅔");

struct Parts {
    int whole;
    float fraction;
};

// The whole number keeps the minus and the fraction is a magnitude: -1.33 gives -1 and .33. At
// -0.66 the whole number is 0 and the minus is lost, so callers test value < 0 themselves.
Parts partsOf(float value)
{
    const int whole = static_cast<int>(std::clamp(std::trunc(value), float(INT_MIN), float(INT_MAX)));
    return {whole, std::fabs(value - static_cast<float>(whole))};
}

// Relative comparison: the gap may be at most 1/100000 of the smaller number. c must be positive;
// f = 0 never matches, as the allowed gap is then 0.
bool equals(float f, float c)
{
    return std::fabs(f - c) * 100000.0f <= std::min(std::fabs(f), c);
}

// Keeps float noise from pushing a value under a limit: 1.3 leaves a fraction of about .29999995,
// which counts as having reached .3.
bool clearlyBelow(float f, float c)
{
    return (c - f) * 100000.0f > std::min(std::fabs(f), c);
}

QString withSign(int whole, bool negative, const QString& sign)
{
    if (whole != 0)
        return QString::number(whole) + sign;
    return negative ? QStringLiteral("-") + sign : sign;
}

QString decimalText(float value)
{
    Parts parts = partsOf(value);
    const double d = static_cast<double>(parts.fraction) - 0.000001;
    QString sign;
    // Below about .1 the fraction is dropped, so 2.05 shows as 2, while .1 itself stays a decimal.
    // So does an exact .3, since d is then .299999; .33 becomes ⅓.
    if (d < 0.1 && !equals(parts.fraction, 0.1f))
        parts.fraction = 0;
    else if (d > 0.3 && parts.fraction < 0.5f)
        sign = kThird;
    else if (equals(parts.fraction, 0.5f)) {
        // A fraction of exactly .5 is a decimal, not a stored half.
    } else if (double(parts.fraction) > 0.5 && double(parts.fraction) < 0.6)
        sign = kHalf;
    else if (double(parts.fraction) > 0.6 && double(parts.fraction) < 0.7)
        sign = kTwoThirds;
    if (!sign.isEmpty())
        return withSign(parts.whole, value < 0, sign);
    if (parts.fraction != 0)
        return QString::number(static_cast<double>(value), 'f', 1);
    return QString::number(parts.whole);
}

QString snappedText(float value)
{
    const bool negative = value < 0;
    Parts parts = partsOf(value);
    QString sign;
    // A fraction of .5 already reads as ½ here. From .7 on the number moves away from zero: 1.8
    // gives 2 and -0.8 gives -1.
    if (clearlyBelow(parts.fraction, 0.3f)) {
        // Near the whole number below.
    } else if (clearlyBelow(parts.fraction, 0.5f))
        sign = kThird;
    else if (clearlyBelow(parts.fraction, 0.6f))
        sign = kHalf;
    else if (clearlyBelow(parts.fraction, 0.7f))
        sign = kTwoThirds;
    else
        parts.whole += negative ? -1 : 1;
    if (!sign.isEmpty())
        return withSign(parts.whole, negative, sign);
    return QString::number(parts.whole);
}

// The signs in the order they are looked for, with their stored parts.
const std::array<std::pair<QString, float>, 3>& fractionSigns()
{
    static const std::array<std::pair<QString, float>, 3> signs{
        {{kHalf, 0.51f}, {kThird, 0.33f}, {kTwoThirds, 0.66f}}};
    return signs;
}

} // namespace

QString floatToDisplayString(float value, bool snapped)
{
    return snapped ? snappedText(value) : decimalText(value);
}

float parseFloatText(const QString& text, std::pair<float, float> range)
{
    const float whole = static_cast<float>(std::abs(static_cast<long>(parseInt(text))));
    float fraction = std::fabs(parseFloat(text)) - whole;
    // A sign wins over decimals: with "-1⅓" both number parsers stop at the sign, so whole is 1
    // and fraction 0 until .33 is put in.
    for (const auto& [sign, stored] : fractionSigns()) {
        if (text.contains(sign)) {
            fraction = stored;
            break;
        }
    }
    float value = whole + fraction;
    // The minus is taken from the text, because whole and fraction are magnitudes and "-⅔" has no
    // digit to carry it.
    if (!text.isEmpty() && text.front() == QLatin1Char('-'))
        value = -value;
    // Written as a negation so that NaN, which compares false, ends at the upper bound too.
    if (!(value <= range.second))
        return range.second;
    if (value < range.first)
        return range.first;
    return value;
}

float snapToFraction(float value)
{
    Parts parts = partsOf(value);
    float f = parts.fraction;
    if (f > 0)
        f -= 0.000001f;
    float fraction = 0;
    // The shift above makes an exact .3 fall into the lower range. The stored .33, .51 and .66
    // come out as themselves.
    if (double(f) <= 0.3)
        fraction = 0;
    // A typed half (.5) is the half it reads as, not a third.
    else if (clearlyBelow(parts.fraction, 0.5f))
        fraction = 0.33f;
    else if (double(f) <= 0.6)
        fraction = 0.51f;
    else if (double(f + 0.000001f) < 0.699999)
        fraction = 0.66f;
    else
        parts.whole += value < 0 ? -1 : 1;
    const auto whole = static_cast<float>(parts.whole);
    // The fraction points away from zero: -0.4 has whole 0 and ends as -.33.
    return value >= 0 ? whole + fraction : whole - fraction;
}

int parseInt(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(utf8.constData(), &end, 10);
    if (end == utf8.constData()) {
        qWarning() << "failed to parse Int" << text;
        return 0;
    }
    // strtol stops at the limits of long on overflow; where long is wider than int, the clamp
    // keeps the cast in range.
    return static_cast<int>(std::clamp(number, long(INT_MIN), long(INT_MAX)));
}

float parseFloat(const QString& text)
{
    // strtof expects the C locale's decimal point, so the other character is rewritten to it. With
    // a point locale "1,5" becomes "1.5", but a grouping comma is changed as well and "1,000.5"
    // reads as 1.
    const char point = *std::localeconv()->decimal_point;
    QString copy = text;
    if (point == '.')
        copy.replace(QLatin1Char(','), QLatin1Char('.'));
    else
        copy.replace(QLatin1Char('.'), QLatin1Char(point));
    const QByteArray utf8 = copy.toUtf8();
    char* end = nullptr;
    const float number = std::strtof(utf8.constData(), &end);
    if (end == utf8.constData()) {
        qWarning() << "failed to parse Float" << text;
        return 0;
    }
    return number;
}

} // namespace ui::common
