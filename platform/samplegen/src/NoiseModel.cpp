/*
 * Predicts the noise spread at a given signal, per channel and for combinations of channels.
 */
#include "samplegen/NoiseModel.h"

#include <algorithm>
#include <cmath>

namespace samplegen {

float NoiseModel::sigma(float signal) const
{
    const float g = gain();
    return std::sqrt(g * shotVariance * std::max(signal, 0.0f) + g * g * readSigma * readSigma);
}

float NoiseModel::lumaSigma(float signal) const
{
    // The shared part survives averaging three channels whole; the independent part's variance
    // drops to a third.
    return sigma(signal) * std::sqrt(lumaShare + (1.0f - lumaShare) / 3.0f);
}

float NoiseModel::chromaDifferenceSigma(float signal) const
{
    // The shared part cancels in a difference, while two independent parts add.
    return sigma(signal) * std::sqrt(2.0f * (1.0f - lumaShare));
}

} // namespace samplegen
