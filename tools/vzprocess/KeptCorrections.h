#pragma once

#include "orv/Value.h"

#include <string>
#include <vector>

namespace vzprocess {

// A top-level key of a corrections file that is left out, and why
// ("is no parameter of the engine").
struct LeftOutKey {
    std::string key;
    std::string reason;
};

// The corrections an application would store: the engine's parameters, the
// editors' state and, with noiseProfile, the noise measurement (its method,
// rectangles and noise data, which must each be usable). Everything else is
// added to leftOut with its reason.
Orv::Dictionary keptCorrections(const Orv::Dictionary& corrections, bool noiseProfile,
                                std::vector<LeftOutKey>& leftOut);

} // namespace vzprocess
