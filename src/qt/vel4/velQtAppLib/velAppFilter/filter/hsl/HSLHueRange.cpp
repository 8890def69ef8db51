/*
 * Reads, writes and measures a hue range on a circle of 360 degrees. Both readers and the shift go
 * through the same list of field pointers, and the distance and shift methods build on center and
 * containsInner.
 */
#include "filter/hsl/HSLHueRange.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace ui {

namespace {

const char* const kKeys[] = {"FadeInStart", "FadeInEnd", "FadeOutStart", "FadeOutEnd"};

// The order must match kKeys, since the readers pair both by index. The pointers are valid only
// while the range lives.
std::array<std::int32_t*, 4> fields(HSLHueRange& range)
{
    return {&range.FadeInStart, &range.FadeInEnd, &range.FadeOutStart, &range.FadeOutEnd};
}

} // namespace

HSLHueRange HSLHueRange::fromJson(const QJsonObject& object)
{
    HSLHueRange range;
    const auto targets = fields(range);
    // A value that is no integer leaves the field's default. Nothing is taken onto the circle
    // here.
    for (std::size_t i = 0; i < 4; ++i)
        *targets[i] = object.value(QString::fromLatin1(kKeys[i])).toInt(*targets[i]);
    return range;
}

bool HSLHueRange::fromDictionary(const Orv::IReadableDictionary& dictionary, HSLHueRange& range)
{
    // Filled apart, so that a failure halfway leaves the caller's range untouched.
    HSLHueRange read;
    const auto targets = fields(read);
    for (std::size_t i = 0; i < 4; ++i) {
        bool ok = false;
        *targets[i] = onCircle(dictionary.GetValueForKey(kKeys[i]).AsInt(&ok));
        if (!ok)
            return false;
    }
    range = read;
    return true;
}

Orv::Dictionary HSLHueRange::toDictionary() const
{
    Orv::Dictionary dictionary;
    const std::int32_t values[] = {FadeInStart, FadeInEnd, FadeOutStart, FadeOutEnd};
    for (std::size_t i = 0; i < 4; ++i)
        dictionary.SetValueForKey(kKeys[i], Orv::Value(values[i]));
    return dictionary;
}

int HSLHueRange::center() const
{
    // In 64 bits: a range of the descriptions need not lie on the circle.
    const std::int64_t in = FadeInEnd;
    const std::int64_t out = FadeOutStart;
    if (in <= out)
        return static_cast<int>((in + out) / 2);
    // A wrapped range from 350 to 30 gives (350 + 30 + 360) / 2 = 370, which is 10 on the circle.
    return static_cast<int>(((in + out + 360) / 2) % 360);
}

bool HSLHueRange::containsInner(int hue) const
{
    if (FadeInEnd <= FadeOutStart)
        return FadeInEnd <= hue && hue <= FadeOutStart;
    // With 340 to 20, both 350 and 10 lie inside, and 180 does not.
    return hue >= FadeInEnd || hue <= FadeOutStart;
}

int HSLHueRange::distanceOutsideInner(int hue) const
{
    if (containsInner(hue))
        return 0;
    return std::min(circularDistance(hue, FadeOutStart), circularDistance(hue, FadeInEnd));
}

void HSLHueRange::moveCenterTo(int hue)
{
    // One shift for all four fields keeps the widths. Moving 350..30 from centre 10 to 350 adds
    // 340 and gives 330..10.
    const std::int64_t delta = static_cast<std::int64_t>(hue) - center();
    // A range off the circle comes onto it; the result never lies off it.
    for (std::int32_t* field : fields(*this))
        *field = onCircle(*field + delta);
}

int HSLHueRange::circularDistance(int a, int b)
{
    // Expects both hues on the circle: 350 and 10 differ by 340, so the shorter way is 20.
    const int d = std::abs(a - b);
    return d <= 180 ? d : 360 - d;
}

int HSLHueRange::onCircle(std::int64_t hue)
{
    // The remainder keeps the sign of the hue: -30 stays -30 and becomes 330.
    const std::int64_t on = hue % 360;
    return static_cast<int>(on < 0 ? on + 360 : on);
}

} // namespace ui
