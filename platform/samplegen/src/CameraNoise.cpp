#include "samplegen/CameraNoise.h"

#include <cmath>

namespace samplegen {

namespace {

constexpr int at(int dx, int dy) { return (dy + 2) * 5 + (dx + 2); }

// A filter with the given taps (dx, dy, weight).
template <std::size_t N>
constexpr DemosaicKernel kernel(const float (&taps)[N][3], float scale = 1.0f)
{
    DemosaicKernel k{};
    for (const auto& t : taps)
        k[std::size_t(at(int(t[0]), int(t[1])))] = t[2] * scale;
    return k;
}

constexpr float kOwn[][3] = {{0, 0, 1}};
constexpr float kCross[][3] = {{-1, 0, 0.25f}, {1, 0, 0.25f}, {0, -1, 0.25f}, {0, 1, 0.25f}};
constexpr float kDiagonal[][3] = {{-1, -1, 0.25f}, {1, -1, 0.25f}, {-1, 1, 0.25f}, {1, 1, 0.25f}};
constexpr float kRow[][3] = {{-1, 0, 0.5f}, {1, 0, 0.5f}};
constexpr float kColumn[][3] = {{0, -1, 0.5f}, {0, 1, 0.5f}};

// Gradient-corrected filters (in eighths): the bilinear estimate plus the
// sampled channel's own Laplacian, which tells how the missing one bends.
constexpr float kGreenAtColour[][3] = {{0, 0, 4},  {-1, 0, 2}, {1, 0, 2},  {0, -1, 2}, {0, 1, 2},
                                       {-2, 0, -1}, {2, 0, -1}, {0, -2, -1}, {0, 2, -1}};
// A colour whose neighbours lie left and right of a green pixel.
constexpr float kColourAlongRow[][3] = {{0, 0, 5},    {-1, 0, 4},   {1, 0, 4},   {-2, 0, -1}, {2, 0, -1},
                                        {-1, -1, -1}, {1, -1, -1},  {-1, 1, -1}, {1, 1, -1},  {0, -2, 0.5f},
                                        {0, 2, 0.5f}};
// Above and below it.
constexpr float kColourAlongColumn[][3] = {{0, 0, 5},    {0, -1, 4},  {0, 1, 4},   {0, -2, -1}, {0, 2, -1},
                                           {-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},  {-2, 0, 0.5f},
                                           {2, 0, 0.5f}};
// Red at a blue pixel and blue at a red one: its four diagonal neighbours.
constexpr float kColourAtColour[][3] = {{0, 0, 6},     {-1, -1, 2},   {1, -1, 2},   {-1, 1, 2},  {1, 1, 2},
                                        {-2, 0, -1.5f}, {2, 0, -1.5f}, {0, -2, -1.5f}, {0, 2, -1.5f}};

struct Filters {
    DemosaicKernel table[3][4]; // [channel][phase]
};

Filters bilinear()
{
    const DemosaicKernel own = kernel(kOwn), cross = kernel(kCross), diagonal = kernel(kDiagonal),
                         row = kernel(kRow), column = kernel(kColumn);
    // Phases: 0 red, 1 green in a red row, 2 green in a blue row, 3 blue.
    return {{{own, row, column, diagonal}, {cross, own, own, cross}, {diagonal, column, row, own}}};
}

Filters gradientCorrected()
{
    const DemosaicKernel own = kernel(kOwn), green = kernel(kGreenAtColour, 0.125f),
                         row = kernel(kColourAlongRow, 0.125f), column = kernel(kColourAlongColumn, 0.125f),
                         opposite = kernel(kColourAtColour, 0.125f);
    return {{{own, row, column, opposite}, {green, own, own, green}, {opposite, column, row, own}}};
}

} // namespace

const DemosaicKernel& demosaicKernel(Demosaic method, int channel, int phase)
{
    static const Filters linear = bilinear(), corrected = gradientCorrected();
    static const DemosaicKernel own = kernel(kOwn);
    if (method == Demosaic::None)
        return own;
    const Filters& f = method == Demosaic::Bilinear ? linear : corrected;
    return f.table[channel][phase];
}

float cameraNoiseSigma(const NoiseModel& noise, const CameraPipeline& camera, int channel,
                       const std::array<float, 3>& linear)
{
    if (!camera.mosaicked())
        return noise.sigma(linear[std::size_t(channel)]);
    // The raw samples' variance of each colour.
    float rawVariance[3];
    for (int c = 0; c < 3; ++c) {
        const float s = noise.sigma(linear[std::size_t(c)] / camera.whiteBalance[std::size_t(c)]);
        rawVariance[c] = s * s;
    }
    double sum = 0.0;
    for (int phase = 0; phase < 4; ++phase) {
        const DemosaicKernel& k = demosaicKernel(camera.demosaic, channel, phase);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const float w = k[std::size_t(at(dx, dy))];
                const int tapPhase = 2 * ((phase / 2 + dy) & 1) + ((phase % 2 + dx) & 1);
                sum += double(w) * w * rawVariance[bayerChannel(tapPhase)];
            }
    }
    return camera.whiteBalance[std::size_t(channel)] * float(std::sqrt(sum / 4.0));
}

} // namespace samplegen
