#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>

namespace ui::dynamicFilter::random {
Q_NAMESPACE

// How far a randomization of a dynamic filter's parameters goes.
enum Level { Light = 0, Medium = 1, Strong = 2, Full = 3 };
Q_ENUM_NS(Level)

// Share of the way from a value to its random target at a level.
double stepFactor(Level level);
// Whether a level changes values that can only jump (switches, lists).
bool changesDiscreteValues(Level level);

// The one generator of every randomization in the process. Seeded from the
// clock when first used, unless a seed was given first; a seed makes the
// draws that follow repeatable.
class Generator {
public:
    static Generator& instance();

    void seed(std::uint32_t value);
    // Uniform in [0, 1) from two draws r1, r2: (r1 + r2 * 2^32) / 2^64.
    double uniform();
    // Uniform in [low, high).
    double uniform(double low, double high);
    // Uniform over 0 .. count - 1 (count below 2^32, not 0), without bias.
    std::size_t index(std::size_t count);
    // The top bit of one draw.
    bool fairBool();
    // old moved toward a uniform target in [low, high) by the level's share.
    double moveToward(double old, double low, double high, Level level);

private:
    Generator() = default;
    std::uint32_t draw();

    std::mutex mutex;
    std::optional<std::mt19937> engine;
};

} // namespace ui::dynamicFilter::random
