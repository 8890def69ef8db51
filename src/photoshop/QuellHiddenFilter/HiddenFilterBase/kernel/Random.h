#pragma once

#include <cstdint>
#include <ctime>

namespace KERNEL {

// The process's random generator: a seedable linear congruential sequence of
// values from 0 to 32767. The kernel seeds it with the time at every host
// call; tests seed it themselves to get a known sequence.
class cRandom {
public:
    static constexpr int32_t kMax = 32767;

    static void Seed(uint32_t seed);
    static int32_t Next();
    // The clock in seconds that the seeds are taken from; tests may set their own.
    static std::time_t Now();
    static void SetClock(std::time_t (*clock)());
};

} // namespace KERNEL
