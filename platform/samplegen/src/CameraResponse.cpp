/*
 * Maps linear signal to encoded camera values and back. The two directions undo each other between
 * black and white level, up to float rounding, so a change to the curve in one needs its inverse
 * in the other.
 */
#include "samplegen/CameraResponse.h"

#include <algorithm>
#include <cmath>

namespace samplegen {

namespace {

float srgbEncode(float v) { return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f; }
float srgbDecode(float e) { return e <= 0.04045f ? e / 12.92f : std::pow((e + 0.055f) / 1.055f, 2.4f); }

constexpr float kRange = CameraResponse::kWhiteLevel - CameraResponse::kBlackLevel;

} // namespace

float CameraResponse::encode(float linear)
{
    const float x = (linear - kBlackLevel) / kRange;
    // The negated test also sends NaN to 0.
    if (!(x > 0.0f))
        return 0.0f;
    if (x >= 1.0f)
        return 1.0f;
    const float xp = std::pow(x, kToePower);
    const float y = xp * (1.0f + kShoulder) / (xp + kShoulder);
    return std::clamp(srgbEncode(y), 0.0f, 1.0f);
}

float CameraResponse::decode(float encoded)
{
    if (!(encoded > 0.0f))
        return kBlackLevel;
    if (encoded >= 1.0f)
        return kWhiteLevel;
    const float y = srgbDecode(encoded);
    // Solves encode's shoulder for xp. As y is at most 1, the divisor never drops below kShoulder.
    const float xp = y * kShoulder / (1.0f + kShoulder - y);
    return kBlackLevel + kRange * std::pow(xp, 1.0f / kToePower);
}

} // namespace samplegen
