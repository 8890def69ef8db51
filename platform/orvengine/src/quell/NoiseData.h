#pragma once

#include "render/NoiseProfile.h"

#include <orv/Value.h>

#include <cstddef>
#include <optional>

// The noise data of a measurement as bytes ("QuellEstimationProfile"): the
// noise profile's sigmas, little-endian, behind a tag and a version.
//   0  4  "ONPD"
//   4  2  version, 1
//   6  2  brightness nodes, 8
//   8  96 float32 sigma of Y, then U, then V (p-domain, full resolution) at
//         the brightness nodes 0, 1/7, .. 1
namespace Orv::quell {

inline constexpr std::size_t kNoiseDataBytes = 8 + 3 * render::NoiseProfile::kNodes * 4;

ByteArray encodeNoiseData(const render::NoiseProfile& profile);
// None unless the bytes are noise data of this layout whose sigmas are
// finite and within 0..1.
std::optional<render::NoiseProfile> decodeNoiseData(const ByteArray& bytes);

} // namespace Orv::quell
