#pragma once

// A whole noise-profile file as a measurement writes one: noise data of the
// engine's layout ("ONPD", version 1, eight brightness nodes, then the
// sigmas of Y, U and V as little-endian floats) with camera and ISO speed.

#include <orvengine/QuellProfile.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quell_test {

inline bool writeNoiseProfile(const std::string& utf8Path, float sigma = 0.01f, const std::string& camera = {},
                              const std::string& iso = {})
{
    std::vector<std::uint8_t> bytes{'O', 'N', 'P', 'D', 1, 0, 8, 0};
    for (int node = 0; node < 3 * 8; ++node) {
        std::uint8_t raw[sizeof sigma];
        std::memcpy(raw, &sigma, sizeof sigma);
        bytes.insert(bytes.end(), raw, raw + sizeof sigma);
    }
    const Orv::QuellProfile profile{Orv::ByteArray(std::move(bytes)), camera, iso};
    return Orv::WriteQuellProfile(utf8Path, profile) == Orv::kQuellProfileOk;
}

} // namespace quell_test
