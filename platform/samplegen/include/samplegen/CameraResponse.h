#pragma once

namespace samplegen {

// How the simulated camera turns linear sensor signal into the values of an
// 8-bit or 16-bit file: signal at or below the black level records as 0, at
// or above saturation as full scale, and in between a mild S-shaped tone
// curve followed by the sRGB transfer function. Strictly increasing in
// between, so decode() inverts encode() exactly there.
struct CameraResponse {
    static constexpr float kBlackLevel = 0.004f;
    static constexpr float kWhiteLevel = 1.0f;
    // Tone curve y = x^p (1+k) / (x^p + k) on the normalised signal x.
    static constexpr float kToePower = 1.2f;
    static constexpr float kShoulder = 2.0f;

    // Linear signal -> encoded value in [0, 1].
    static float encode(float linear);
    // Encoded value in [0, 1] -> linear signal; 0 gives the black level and
    // 1 the white level (the clipped ends).
    static float decode(float encoded);
};

} // namespace samplegen
