#pragma once

#include <cstdint>

namespace testhost {

// The test host's colour services: every space goes through RGB with short
// exact formulas on the 8-bit scale (see README.md). False for an unknown space.
bool convertColor(int sourceSpace, int resultSpace, std::int16_t components[4]);

} // namespace testhost
