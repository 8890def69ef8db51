/*
 * Turns a noise profile into a fixed-size block of bytes and back. Both directions walk the sigmas
 * in the same nested order, channel by channel and node by node, so that order is part of the
 * format. The encoder does not check the sigmas; the decoder refuses unusable ones.
 */
#include "quell/NoiseData.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Orv::quell {

namespace {

constexpr char kTag[4] = {'O', 'N', 'P', 'D'};
constexpr std::uint16_t kVersion = 1;

void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

std::uint16_t get16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

} // namespace

ByteArray encodeNoiseData(const render::NoiseProfile& profile)
{
    std::vector<std::uint8_t> out(kTag, kTag + 4);
    put16(out, kVersion);
    put16(out, render::NoiseProfile::kNodes);
    for (const auto& channel : profile.sigma)
        for (const float sigma : channel) {
            std::uint32_t bits;
            std::memcpy(&bits, &sigma, 4);
            for (int i = 0; i < 4; ++i)
                out.push_back(std::uint8_t(bits >> (8 * i)));
        }
    return ByteArray(std::move(out));
}

std::optional<render::NoiseProfile> decodeNoiseData(const ByteArray& bytes)
{
    const std::uint8_t* p = bytes.Bytes();
    // The length is compared first, so the fixed offsets read here and below stay inside the
    // block.
    if (bytes.Count() != kNoiseDataBytes || std::memcmp(p, kTag, 4) != 0 || get16(p + 4) != kVersion ||
        get16(p + 6) != render::NoiseProfile::kNodes)
        return std::nullopt;
    render::NoiseProfile profile;
    p += 8;
    for (auto& channel : profile.sigma)
        for (float& sigma : channel) {
            // Widened before shifting: a byte promoted to int could reach the sign bit at << 24.
            const std::uint32_t bits = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                       std::uint32_t(p[3]) << 24;
            std::memcpy(&sigma, &bits, 4);
            // NaN fails both range comparisons and would pass without the finite test.
            if (!std::isfinite(sigma) || sigma < 0.0f || sigma > 1.0f)
                return std::nullopt;
            p += 4;
        }
    return profile;
}

} // namespace Orv::quell
