/*
 * Converts exposure values between floats and texts that carry glyphs for thirds and a half.
 * Display splits a value into whole part and fraction and picks a glyph by bands; parsing maps a
 * glyph back to 0.33, 0.51 or 0.66, and splitFloat snaps to the same numbers. Those three lie
 * inside the glyph bands, so a parsed glyph is shown as the same glyph again.
 */
#include "common/EvText.h"

#include <QDebug>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ui::common {

namespace {

const QString kThird = QStringLiteral("⅓");
const QString kHalf = QStringLiteral("½");
const QString kTwoThirds = QStringLiteral("⅔");

// Relative comparison, to about one part in 100000; when one side is 0, just an exact match
// passes.
bool isClose(float f, float t)
{
    return std::fabs(f - t) * 100000.f <= std::min(std::fabs(f), std::fabs(t));
}

// Below by more than rounding noise: 1.3 leaves 0.29999995, which is not clearly below 0.3 and so
// gets the third.
bool isClearlyBelow(float f, float t)
{
    return (t - f) * 100000.f > std::min(std::fabs(f), t);
}

// Exactly 0.5 gets no glyph, so the label shows 1.5 as 1.5, while 1.51 becomes 1½.
QString labelGlyph(float f)
{
    if (f - 0.000001f > 0.3f && f < 0.5f)
        return kThird;
    if (isClose(f, 0.5f))
        return {};
    if (f > 0.5f && f < 0.6f)
        return kHalf;
    if (f > 0.6f && f < 0.7f)
        return kTwoThirds;
    return {};
}

// With a whole part of 0 the sign would be lost, so -0.33 gets its minus here.
QString withGlyph(float value, int whole, const QString& glyph)
{
    if (whole != 0)
        return QString::number(whole) + glyph;
    return value < 0 ? QStringLiteral("-") + glyph : glyph;
}

// The leading number of a text, as the C library reads it: optional blanks,
// a sign and digits.
std::optional<int> parseInt(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch match = leading.match(text);
    bool ok = false;
    const int value = match.hasMatch() ? match.captured().trimmed().toInt(&ok) : 0;
    if (!ok) {
        qDebug() << "failed to parse Int";
        return std::nullopt;
    }
    return value;
}

std::optional<float> parseFloat(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?\\d+([.,]\\d*)?"));
    const QRegularExpressionMatch match = leading.match(text);
    bool ok = false;
    const float value =
        match.hasMatch() ? match.captured().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toFloat(&ok) : 0;
    if (!ok) {
        qDebug() << "failed to parse Float";
        return std::nullopt;
    }
    return value;
}

} // namespace

QString floatToDisplayString(float value, bool spinBoxStyle)
{
    int whole = static_cast<int>(std::trunc(value));
    float f = std::fabs(value - static_cast<float>(whole));
    if (!spinBoxStyle) {
        if (f - 0.000001f < 0.1f && !isClose(f, 0.1f))
            f = 0;
        const QString glyph = labelGlyph(f);
        if (!glyph.isEmpty())
            return withGlyph(value, whole, glyph);
        return f != 0 ? QString::number(value, 'f', 1) : QString::number(whole);
    }
    // From 0.7 on, the value moves to the next whole number away from zero: -1.8 gives -2.
    QString glyph;
    if (isClearlyBelow(f, 0.3f))
        glyph.clear();
    else if (isClearlyBelow(f, 0.5f))
        glyph = kThird;
    else if (isClearlyBelow(f, 0.6f))
        glyph = kHalf;
    else if (isClearlyBelow(f, 0.7f))
        glyph = kTwoThirds;
    else
        whole += value < 0 ? -1 : 1;
    if (!glyph.isEmpty())
        return withGlyph(value, whole, glyph);
    return QString::number(whole);
}

float parseFloatText(const QString& text, const vel::plugin::common::Interval& bounds)
{
    // The sign is dropped here and put back from the text's first character, because -⅓ has no
    // digits to carry it: 0 + 0.33, then negated.
    const float whole = static_cast<float>(std::abs(parseInt(text).value_or(0)));
    const float parsed = parseFloat(text).value_or(0);
    float fraction = 0;
    if (text.contains(kHalf))
        fraction = 0.51f;
    else if (text.contains(kThird))
        fraction = 0.33f;
    else if (text.contains(kTwoThirds))
        fraction = 0.66f;
    else
        fraction = std::fabs(parsed) - whole;
    float result = whole + fraction;
    if (text.startsWith(QLatin1Char('-')))
        result = -result;
    return std::clamp(result, static_cast<float>(bounds.min), static_cast<float>(bounds.max));
}

float splitFloat(float value)
{
    const float whole = std::trunc(value);
    const float sign = value < 0 ? -1.f : 1.f;
    float f = std::fabs(value - whole);
    // Brings a fraction that rounding lifted just over a limit back under it.
    if (f > 0)
        f -= 1e-6f;
    if (f <= 0.3f)
        return whole;
    if (f <= 0.5f)
        return whole + sign * 0.33f;
    if (f <= 0.6f)
        return whole + sign * 0.51f;
    // Adds back what was taken off above, so that a fraction of 0.7 counts as the next whole
    // number.
    if (f + 1e-6f >= 0.699999f)
        return whole + sign * 1.f;
    return whole + sign * 0.66f;
}

} // namespace ui::common
