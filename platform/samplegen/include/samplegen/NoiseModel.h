#pragma once

namespace samplegen {

// Sensor-like noise, added to the linear signal s (relative to saturation
// 1.0) before the camera response. With gain g = iso / 100 each channel gets
//     sigma(s)^2 = g * shotVariance * s + (g * readSigma)^2
// (photon shot noise plus read noise). A share `lumaShare` of that variance
// is common to the three channels of a pixel (luminance noise), the rest is
// independent per channel (chroma noise). The deviates are approximately
// Gaussian (a sum of four uniform deviates) with exactly unit variance.
struct NoiseModel {
    bool enabled = true;
    int iso = 400;
    float shotVariance = 1.0e-4f;
    float readSigma = 3.0e-4f;
    float lumaShare = 0.6f;

    float gain() const { return static_cast<float>(iso) / 100.0f; }
    // Standard deviation of one channel at linear signal s.
    float sigma(float signal) const;
    // Standard deviation of the mean of the three channels (luminance noise
    // as a flat-patch measurement sees it) and of the difference of two
    // channels (chroma noise).
    float lumaSigma(float signal) const;
    float chromaDifferenceSigma(float signal) const;
};

} // namespace samplegen
