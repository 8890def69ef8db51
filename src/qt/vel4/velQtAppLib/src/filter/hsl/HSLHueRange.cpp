/*
 * Reads, writes and moves a hue range in degrees, given by four points: the fade-in's start and
 * end and the fade-out's start and end. The inner part runs from FadeInEnd to FadeOutStart, and
 * when the first is the larger it passes through 0. The centre, containment and distance methods
 * all handle that wrap.
 */
#include "filter/hsl/HSLHueRange.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace ui {

namespace {

const char* const kKeys[] = {"FadeInStart", "FadeInEnd", "FadeOutStart", "FadeOutEnd"};

std::array<std::int32_t*, 4> fields(HSLHueRange& range)
{
    // The order must match kKeys, because the readers pair the two by index. The pointers are
    // valid only as long as the range passed in.
    return {&range.FadeInStart, &range.FadeInEnd, &range.FadeOutStart, &range.FadeOutEnd};
}

} // namespace

HSLHueRange HSLHueRange::fromJson(const QJsonObject& object)
{
    HSLHueRange range;
    // A key that is missing or not an integer keeps the default of its field.
    const auto targets = fields(range);
    for (std::size_t i = 0; i < 4; ++i)
        *targets[i] = object.value(QString::fromLatin1(kKeys[i])).toInt(*targets[i]);
    return range;
}

bool HSLHueRange::fromDictionary(const Orv::IReadableDictionary& dictionary, HSLHueRange& range)
{
    // Read into a local first, so a failed key leaves the caller's range untouched.
    HSLHueRange read;
    const auto targets = fields(read);
    for (std::size_t i = 0; i < 4; ++i) {
        bool ok = false;
        *targets[i] = dictionary.GetValueForKey(kKeys[i]).AsInt(&ok);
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
    if (FadeInEnd <= FadeOutStart)
        return (FadeInEnd + FadeOutStart) / 2;
    // For 345 to 15 this is (345 + 15 + 360) / 2 = 360, which wraps to 0; the plain mean would be
    // 180, on the opposite side.
    return ((FadeInEnd + FadeOutStart + 360) / 2) % 360;
}

bool HSLHueRange::containsInner(int hue) const
{
    if (FadeInEnd <= FadeOutStart)
        return FadeInEnd <= hue && hue <= FadeOutStart;
    // A wrapped range is two pieces joined at 0, hence the "or": 345 to 15 holds both 350 and 10.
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
    // All four points shift by the same amount, which keeps the widths. Moving 345 to 15 from
    // centre 0 to 120 gives 105 to 135. The extra 360 below is needed because % keeps a negative
    // sign.
    const int delta = hue - center();
    // Stored ranges may lie off the circle; the result never does.
    for (std::int32_t* field : fields(*this))
        *field = ((*field + delta) % 360 + 360) % 360;
}

int HSLHueRange::circularDistance(int a, int b)
{
    const int d = std::abs(a - b);
    // Takes the shorter way round: 350 and 10 differ by 340, so the distance is 20. Both hues are
    // expected within one turn.
    return d <= 180 ? d : 360 - d;
}

} // namespace ui
