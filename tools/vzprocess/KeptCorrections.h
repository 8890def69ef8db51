#pragma once

#include "orv/Value.h"

#include <string>
#include <vector>

namespace vzprocess {

// A key of a corrections file that is left out, by its path
// ("TamberParams/TamberContrastt"), and why ("is no parameter of the engine").
struct LeftOutKey {
    std::string key;
    std::string reason;
};

// The corrections an application would store: the engine's parameters, the
// editors' state and, with noiseProfile, the noise measurement (its method,
// rectangles and noise data, which must each be usable). Everything else,
// at the top and in the engine's groups, is added to leftOut with its
// reason, in the order of the paths.
Orv::Dictionary keptCorrections(const Orv::Dictionary& corrections, bool noiseProfile,
                                std::vector<LeftOutKey>& leftOut);

// Whether kept corrections hold anything beyond the editors' state: a
// value, a list that holds something or a group that holds either.
bool takesAnything(const Orv::Dictionary& kept);

} // namespace vzprocess
