#pragma once

#include <orv/Value.h>

#include <QJsonObject>
#include <cstdint>

namespace ui {

// The hue range of one channel of the HSL editor, in whole degrees on a
// circle of 360: the effect fades in from FadeInStart to FadeInEnd, is full
// up to FadeOutStart and fades out up to FadeOutEnd. The inner range wraps
// through 0 when FadeInEnd is above FadeOutStart.
struct HSLHueRange {
    std::int32_t FadeInStart = 0;
    std::int32_t FadeInEnd = 0;
    std::int32_t FadeOutStart = 359;
    std::int32_t FadeOutEnd = 359;

    // Missing keys read as the full circle's.
    static HSLHueRange fromJson(const QJsonObject& object);
    // False when a key is missing or not a whole number; the values read are
    // taken onto the circle, as the editor keeps them.
    static bool fromDictionary(const Orv::IReadableDictionary& dictionary, HSLHueRange& range);
    Orv::Dictionary toDictionary() const;

    int center() const;
    bool containsInner(int hue) const;
    int distanceOutsideInner(int hue) const;
    // The same width, centred on the hue.
    void moveCenterTo(int hue);
    static int circularDistance(int a, int b);
    // The hue on the circle of 360: 0 to 359.
    static int onCircle(std::int64_t hue);

    bool operator==(const HSLHueRange& other) const = default;
};

} // namespace ui
