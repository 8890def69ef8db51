/*
 * Checks a manager of two clipping flags by running a list of calls against it, counting its
 * change signal and reading the flags back out of a parameter dictionary. Each case carries its
 * calls as a function, together with the expected count and flags, so one test body serves the
 * whole table. The signal is connected before the calls run, since a later connection would miss
 * them. A last test sets a flag through the interface type and expects the same signal.
 */
#include "ClippingColorsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using vel::plugin::logic::ClippingColorsManager;

struct ClippingCase {
    std::string name;
    std::function<void(ClippingColorsManager&)> steps;
    int changes;
    bool highlight;
    bool shadow;
};

// An entry of another type is reported under its key, but the check does not stop the test, so the
// caller's comparison still runs.
bool flag(const Orv::Dictionary& parameters, const std::string& key)
{
    const Orv::Value value = parameters.GetValueForKey(key);
    EXPECT_TRUE(value.IsTypeEqual(Orv::Value::kBool)) << key;
    return value.AsBool();
}

class ClippingColorsTest : public ::testing::TestWithParam<ClippingCase> {};

TEST_P(ClippingColorsTest, FlagsReachTheParametersAndEverySetterAnnouncesItself)
{
    ClippingColorsManager manager;
    int changes = 0;
    auto connection = manager.changed.connect([&] { ++changes; });
    GetParam().steps(manager);
    EXPECT_EQ(changes, GetParam().changes);

    // Stale values of an earlier render are overwritten, false ones included.
    Orv::Dictionary parameters;
    // Seeded with the opposite of the expected flag and, for the shadow, with a string, so an
    // entry that addToParameters leaves alone fails the value or the type check.
    parameters.SetValueForKey("ClippingHighlightActive", Orv::Value(!GetParam().highlight));
    parameters.SetValueForKey("ClippingShadowActive", Orv::Value(std::string("stale")));
    manager.addToParameters(parameters);
    EXPECT_EQ(parameters.Count(), 2u);
    EXPECT_EQ(flag(parameters, "ClippingHighlightActive"), GetParam().highlight);
    EXPECT_EQ(flag(parameters, "ClippingShadowActive"), GetParam().shadow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClippingColorsTest,
    ::testing::Values(
        ClippingCase{"Fresh", [](ClippingColorsManager&) {}, 0, false, false},
        ClippingCase{"Highlight", [](ClippingColorsManager& m) { m.setHighlightClippingActive(true); }, 1, true, false},
        ClippingCase{"Shadow", [](ClippingColorsManager& m) { m.setShadowClippingActive(true); }, 1, false, true},
        ClippingCase{"SameValueAgainStillAnnounced",
                     [](ClippingColorsManager& m) {
                         // The highlight flag is already false here and the shadow is set twice,
                         // yet three calls count three changes.
                         m.setHighlightClippingActive(false);
                         m.setShadowClippingActive(true);
                         m.setShadowClippingActive(true);
                     },
                     3, false, true},
        ClippingCase{"SilentResetClearsBothQuietly",
                     [](ClippingColorsManager& m) {
                         m.setHighlightClippingActive(true);
                         m.setShadowClippingActive(true);
                         m.resetClipping(true);
                     },
                     2, false, false},
        ClippingCase{"ResetClearsBothOnce",
                     [](ClippingColorsManager& m) {
                         m.setHighlightClippingActive(true);
                         m.setShadowClippingActive(true);
                         // Two setters and one reset make three: this reset announces once for
                         // both flags, where resetClipping(true) above adds nothing.
                         m.resetClipping(false);
                     },
                     3, false, false}),
    [](const ::testing::TestParamInfo<ClippingCase>& info) { return info.param.name; });

TEST(ClippingColorsSignal, SubscribersOfTheInterfaceSeeTheChange)
{
    ClippingColorsManager manager;
    vel::plugin::logic::IClippingColorsManager& asInterface = manager;
    int changes = 0;
    auto connection = asInterface.changed.connect([&] { ++changes; });
    asInterface.setHighlightClippingActive(true);
    EXPECT_EQ(changes, 1);
}

} // namespace
