// The generator behind the randomization of dynamic filters: a seed makes
// its draws repeatable, reals lie in [0, 1) and use two draws each, and
// every level moves a value its share of the way to the target.
#include "dynamicFilters/Random.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

namespace corrections_test {
namespace {

using namespace ui::dynamicFilter::random;

std::vector<double> draws(std::uint32_t seed, int count)
{
    Generator::instance().seed(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Generator::instance().uniform());
    return values;
}

TEST(RandomGenerator, ASeedRepeatsTheDraws)
{
    const std::vector<double> first = draws(42, 50);
    EXPECT_EQ(draws(42, 50), first);
    EXPECT_NE(draws(43, 50), first);
    for (const double value : first) {
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
    }
    // The standard 32-bit Mersenne twister, two draws per real.
    std::mt19937 reference(42);
    const double r1 = reference();
    const double r2 = reference();
    EXPECT_DOUBLE_EQ(first[0], (r1 + r2 * 4294967296.0) / 18446744073709551616.0);
}

TEST(RandomGenerator, ChoicesCoverTheirRange)
{
    Generator::instance().seed(7);
    std::set<std::size_t> picked;
    int heads = 0;
    for (int i = 0; i < 400; ++i) {
        const std::size_t index = Generator::instance().index(4);
        ASSERT_LT(index, 4u);
        picked.insert(index);
        heads += Generator::instance().fairBool() ? 1 : 0;
    }
    EXPECT_EQ(picked.size(), 4u);
    EXPECT_GT(heads, 120);
    EXPECT_LT(heads, 280);
}

TEST(RandomGenerator, EachLevelMovesItsShareOfTheWay)
{
    struct Case {
        Level level;
        double factor;
        bool discrete;
    };
    for (const Case c : {Case{Light, 0.1, false}, Case{Medium, 0.4, false}, Case{Strong, 0.4, true},
                         Case{Full, 1.0, true}}) {
        EXPECT_DOUBLE_EQ(stepFactor(c.level), c.factor);
        EXPECT_EQ(changesDiscreteValues(c.level), c.discrete);
        Generator::instance().seed(5);
        const double target = Generator::instance().uniform(-100, 100);
        Generator::instance().seed(5);
        EXPECT_DOUBLE_EQ(Generator::instance().moveToward(20, -100, 100, c.level), 20 + (target - 20) * c.factor);
    }
}

} // namespace
} // namespace corrections_test
