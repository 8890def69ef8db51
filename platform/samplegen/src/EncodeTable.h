#pragma once

#include "samplegen/CameraResponse.h"

#include <array>
#include <cmath>

namespace samplegen::detail {

// CameraResponse::encode as a table over the square root of the normalised
// signal, where the curve is smooth enough for linear interpolation to stay
// within 1e-6 of the exact value - far below a 16-bit step - at a fraction
// of the cost of two powers per sample.
class EncodeTable {
public:
    static constexpr int kSize = 4096;

    EncodeTable()
    {
        for (int i = 0; i <= kSize; ++i) {
            const double t = static_cast<double>(i) / kSize;
            values_[i] = CameraResponse::encode(static_cast<float>(kBlack + kRange * t * t));
        }
    }

    float operator()(float linear) const
    {
        const float x = (linear - kBlack) * (1.0f / kRange);
        if (!(x > 0.0f))
            return 0.0f;
        if (x >= 1.0f)
            return 1.0f;
        const float pos = std::sqrt(x) * kSize;
        const int i = static_cast<int>(pos);
        const float f = pos - static_cast<float>(i);
        return values_[i] + (values_[i + 1] - values_[i]) * f;
    }

private:
    static constexpr double kBlack = CameraResponse::kBlackLevel;
    static constexpr double kRange = CameraResponse::kWhiteLevel - CameraResponse::kBlackLevel;
    std::array<float, kSize + 1> values_{};
};

const EncodeTable& encodeTable();

} // namespace samplegen::detail
