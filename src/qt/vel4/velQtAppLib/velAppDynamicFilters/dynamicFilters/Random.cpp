/*
 * Supplies the random numbers behind parameter randomization and the rule for how far each level
 * goes. Every public draw is built on one locked 32-bit draw from a shared engine, which is
 * created from the clock if no seed came first. Repeating a seeded run therefore also needs the
 * same calls in the same order.
 */
#include "dynamicFilters/Random.h"

#include <chrono>
#include <cmath>
#include <ratio>

namespace ui::dynamicFilter::random {

double stepFactor(Level level)
{
    // Medium and Strong take the same step; they differ in changesDiscreteValues(). Full, like a
    // number outside the enum, goes all the way.
    switch (level) {
    case Light:
        return 0.1;
    case Medium:
    case Strong:
        return 0.4;
    case Full:
        break;
    }
    return 1.0;
}

bool changesDiscreteValues(Level level)
{
    return level == Strong || level == Full;
}

Generator& Generator::instance()
{
    static Generator generator;
    return generator;
}

void Generator::seed(std::uint32_t value)
{
    const std::lock_guard lock(mutex);
    engine.emplace(value);
}

std::uint32_t Generator::draw()
{
    const std::lock_guard lock(mutex);
    if (!engine) {
        // 100-nanosecond intervals since 1970, its low 32 bits.
        const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
            std::chrono::system_clock::now().time_since_epoch());
        engine.emplace(static_cast<std::uint32_t>(ticks.count()));
    }
    return static_cast<std::uint32_t>((*engine)());
}

double Generator::uniform()
{
    const double first = draw();
    const double second = draw();
    const double value = (first + second * 4294967296.0) / 18446744073709551616.0;
    // The sum rounds up to 2^64 for the largest draws; the range stays open.
    return value < 1.0 ? value : std::nextafter(1.0, 0.0);
}

double Generator::uniform(double low, double high)
{
    return low + (high - low) * uniform();
}

std::size_t Generator::index(std::size_t count)
{
    // Multiply and shift, drawing again where the low half shows a bias.
    const auto n = static_cast<std::uint32_t>(count);
    // For count 6 and a draw of 3000000000 the product is 18000000000. Its high half, 4, is the
    // result, and its low half, 820130816, is not below 6, so there is no redraw. The modulo is
    // worked out only when the low half is below the count, because the threshold is always
    // smaller than that.
    std::uint64_t product = static_cast<std::uint64_t>(draw()) * n;
    auto low = static_cast<std::uint32_t>(product);
    if (low < n) {
        const std::uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(draw()) * n;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::size_t>(product >> 32);
}

bool Generator::fairBool()
{
    return (draw() >> 31) != 0;
}

double Generator::moveToward(double old, double low, double high, Level level)
{
    // An old value of 10 with a target of 60 at Medium gives 10 + 50 * 0.4 = 30. The target is
    // drawn at every level, so the level does not shift later draws.
    const double target = uniform(low, high);
    return old + (target - old) * stepFactor(level);
}

} // namespace ui::dynamicFilter::random
