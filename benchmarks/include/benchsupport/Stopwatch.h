#pragma once

// The stage times of a timed run, on standard error.

#include <chrono>
#include <cstdio>

namespace benchsupport {

struct Stopwatch {
    using Clock = std::chrono::steady_clock;

    Clock::time_point start = Clock::now();
    Clock::time_point last = start;

    // The time since the previous stage.
    void stage(const char* name)
    {
        const auto now = Clock::now();
        std::fprintf(stderr, "%-24s %7.3f s\n", name, std::chrono::duration<double>(now - last).count());
        last = now;
    }
    void total() const
    {
        std::fprintf(stderr, "%-24s %7.3f s\n", "total",
                     std::chrono::duration<double>(Clock::now() - start).count());
    }
};

} // namespace benchsupport
