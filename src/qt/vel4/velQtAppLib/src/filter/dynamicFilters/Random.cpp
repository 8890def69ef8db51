/*
 * Supplies random values from one process-wide generator whose engine is guarded by a mutex.
 * Everything is derived from draw(), through uniform(), so a seed fixes the whole sequence as long
 * as the calls come in the same order. The level decides how far a value moves towards its random
 * target.
 */
#include "filter/dynamicFilters/Random.h"

#include <chrono>

namespace ui::dynamicFilter::random {

double stepFactor(Level level)
{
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
    // Light and Medium leave discrete values alone, although Medium moves continuous ones as far
    // as Strong does.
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
    // Without an earlier seed() the first draw seeds from the clock, so runs differ.
    if (!engine)
        engine.emplace(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return static_cast<std::uint32_t>((*engine)());
}

double Generator::uniform()
{
    // 27 and 26 bits from two draws form a 53-bit integer, as many as a double holds exactly;
    // dividing by 2^53 gives a value from 0 up to but not including 1. The draws lock separately,
    // so another thread's draw may fall between them.
    const std::uint32_t high = draw() >> 5;
    const std::uint32_t low = draw() >> 6;
    return (static_cast<double>(high) * 67108864.0 + static_cast<double>(low)) / 9007199254740992.0;
}

double Generator::uniform(double low, double high)
{
    return low + (high - low) * uniform();
}

std::size_t Generator::index(std::size_t count)
{
    const auto picked = static_cast<std::size_t>(uniform() * static_cast<double>(count));
    // Guards against the product rounding up to count. The count must be at least 1, since count -
    // 1 wraps round for 0.
    return picked < count ? picked : count - 1;
}

bool Generator::fairBool()
{
    return uniform() < 0.5;
}

double Generator::moveToward(double old, double low, double high, Level level)
{
    const double target = uniform(low, high);
    // From 10 with a target of 20, Light gives 11, Medium and Strong 14, and Full the target
    // itself.
    return old + (target - old) * stepFactor(level);
}

} // namespace ui::dynamicFilter::random
