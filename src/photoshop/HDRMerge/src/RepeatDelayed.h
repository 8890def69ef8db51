#pragma once

#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace vel::photoshop::hdr {

// What the host answers when it cannot do an operation just now.
inline constexpr int kHostBusy = -25922;

using Sleeper = std::function<void(std::chrono::milliseconds)>;

inline void sleepFor(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

// The pause before repeat number i: 100 ms doubled each time, 1 s from the fifth on.
inline std::chrono::milliseconds repeatDelay(int repeat)
{
    return std::chrono::milliseconds(repeat < 4 ? std::lround(100.0 * std::pow(2.0, repeat)) : 1000);
}

// Runs the operation and repeats it, up to count times, while it returns
// the error; the last result.
inline int repeatDelayedOnError(const std::function<int()>& operation, int& result, int error, int count,
                                const Sleeper& sleeper = sleepFor)
{
    result = operation();
    for (int repeat = 0; result == error && repeat < count; ++repeat) {
        spdlog::info("repeatDelayedOnError. repeat = {}", repeat);
        sleeper(repeatDelay(repeat));
        result = operation();
    }
    return result;
}

} // namespace vel::photoshop::hdr
