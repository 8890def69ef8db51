/*
 * Steps one process-wide generator state and reads time through a replaceable clock.
 */
#include "Random.h"

namespace KERNEL {

namespace {
uint32_t state = 1;
std::time_t systemClock() { return std::time(nullptr); }
std::time_t (*clock)() = systemClock;
} // namespace

void cRandom::Seed(uint32_t seed) { state = seed; }

std::time_t cRandom::Now() { return clock(); }

void cRandom::SetClock(std::time_t (*c)()) { clock = c ? c : systemClock; }

int32_t cRandom::Next()
{
    state = state * 1103515245u + 12345u;
    // Seed 1 gives state 1103527590, so the first value is 16838.
    return int32_t((state >> 16) & uint32_t(kMax));
}

} // namespace KERNEL
