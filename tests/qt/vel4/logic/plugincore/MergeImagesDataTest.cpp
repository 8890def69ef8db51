/*
 * Checks how the parameters and warnings of an exposure merge become per-input data: a brightness
 * order, a reference input and warning lists. The tests build a dictionary as the merge would
 * report it, pass it to getExposureValues with the warnings and full image size, and read the
 * result through getters. The presence of exposure values decides whether anything but the size is
 * taken over.
 */
#include "MergeImagesData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using vel::plugin::logic::MergeImagesData;
using Warnings = MergeImagesData::Warnings;

// Merge parameters with one exposure value per brightness.
Orv::Dictionary mergeParameters(const std::vector<double>& brightness)
{
    // Exposure values run -1, 0, 1 and so on in input order whatever the brightness, so an order
    // that differs from the input order can only come from the brightness.
    Orv::ValueArray exposureValues;
    for (std::size_t i = 0; i < brightness.size(); ++i) {
        Orv::Dictionary input;
        input.SetValueForKey("ExposureValue", Orv::Value(double(i) - 1.0));
        input.SetValueForKey("AverageBrightnessValue", Orv::Value(brightness[i]));
        exposureValues.Append(Orv::Value(input));
    }
    Orv::Dictionary parameters;
    parameters.SetValueForKey("ExposureValues", Orv::Value(exposureValues));
    return parameters;
}

TEST(MergeImagesData, InputsAreOrderedByBrightnessWithTheMedianAsReference)
{
    struct Case {
        std::vector<double> brightness;
        std::vector<std::int32_t> order;
        std::int32_t reference;
    };
    // The order lists input indices from dark to bright, and the reference is the entry at count /
    // 2. For {0.8, 0.2, 0.5} the order is 1, 2, 0, and entry 3 / 2 = 1 is input 2. With two
    // inputs, entry 1 is the brighter one.
    const std::vector<Case> cases = {
        {{0.8, 0.2, 0.5}, {1, 2, 0}, 2},
        // Even count: the brighter of the two middle inputs.
        {{0.3, 0.1}, {1, 0}, 0},
        // Equal brightness keeps the inputs' order.
        {{0.5, 0.2, 0.5, 0.2}, {1, 3, 0, 2}, 0},
        {{0.4}, {0}, 0},
        {{0.9, 0.7, 0.5, 0.3, 0.1}, {4, 3, 2, 1, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.brightness));
        // An empty warning list is accepted for any number of inputs and means that none has a
        // warning.
        const MergeImagesData data =
            MergeImagesData::getExposureValues(mergeParameters(c.brightness), {}, Orv::Size{60, 40});
        EXPECT_TRUE(data.hasExposureValues());
        EXPECT_EQ(data.getExposureValuesArray().Count(), c.brightness.size());
        EXPECT_EQ(data.getBrightnessOrder(), c.order);
        EXPECT_EQ(data.getReferenceIndex(), c.reference);
        EXPECT_EQ(data.getFullImageSize().width, 60);
        EXPECT_EQ(data.getFullImageSize().height, 40);
    }
}

// The merge leaves out the inputs of another size ("DifferentSize"): the
// reference is the median of those it merges, as the engine chooses it.
TEST(MergeImagesData, AnInputLeftOutOfTheMergeIsNeverTheReference)
{
    struct Case {
        std::vector<double> brightness;
        std::vector<std::vector<std::string>> warnings;
        std::int32_t reference;
    };
    // In the second case input 0 drops out, leaving 1 and 2 from dark to bright, and entry 2 / 2 =
    // 1 is input 2. With "FlashUsed" alone input 0 stays, the order is 1, 0, 2, and the reference
    // is input 0 again.
    const std::vector<Case> cases = {
        {{0.2, 0.9}, {{}, {"DifferentSize"}}, 0},
        {{0.5, 0.1, 0.9}, {{"DifferentSize", "FlashUsed"}, {}, {}}, 2},
        {{0.5, 0.1, 0.9}, {{"FlashUsed"}, {}, {}}, 0},
        // Nothing merged at all: the median of every input.
        {{0.3, 0.7}, {{"DifferentSize"}, {"DifferentSize"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.brightness));
        const MergeImagesData data =
            MergeImagesData::getExposureValues(mergeParameters(c.brightness), c.warnings, Orv::Size{60, 40});
        EXPECT_EQ(data.getReferenceIndex(), c.reference);
    }
}

// Our engine reports the brightness in a list beside the exposure values.
TEST(MergeImagesData, BrightnessFromTheEnginesParallelList)
{
    Orv::ValueArray exposureValues;
    Orv::ValueArray brightnessValues;
    for (double brightness : {0.6, 0.1, 0.9}) {
        Orv::Dictionary exposure;
        // The exposure entries carry no brightness and are all equal, so the order has to come
        // from the second list, matched by position.
        exposure.SetValueForKey("ExposureValue", Orv::Value(0.0));
        exposureValues.Append(Orv::Value(exposure));
        Orv::Dictionary entry;
        entry.SetValueForKey("AverageBrightnessValue", Orv::Value(brightness));
        brightnessValues.Append(Orv::Value(entry));
    }
    Orv::Dictionary parameters;
    parameters.SetValueForKey("ExposureValues", Orv::Value(exposureValues));
    parameters.SetValueForKey("AverageBrightnessValues", Orv::Value(brightnessValues));
    const MergeImagesData data = MergeImagesData::getExposureValues(parameters, {}, Orv::Size{});
    // Brightness 0.6, 0.1, 0.9 puts input 1 first and input 0 in the middle, which makes input 0
    // the reference.
    EXPECT_EQ(data.getBrightnessOrder(), (std::vector<std::int32_t>{1, 0, 2}));
    EXPECT_EQ(data.getReferenceIndex(), 0);
}

TEST(MergeImagesData, WarningsPerInputAndTogether)
{
    const std::vector<std::vector<std::string>> reported = {
        {"NoColorProfile", "EvMissing", "NoColorProfile"},
        {},
        {"EvMissing", "DifferentColorProfiles"},
    };
    const MergeImagesData data =
        MergeImagesData::getExposureValues(mergeParameters({0.1, 0.5, 0.9}), reported, Orv::Size{10, 10});
    // The outer list keeps one entry per input, also for the input without warnings, so positions
    // still match the inputs. The repeated "NoColorProfile" of the first input is kept once.
    EXPECT_EQ(data.getInputWarnings(),
              (std::vector<Warnings>{{"EvMissing", "NoColorProfile"}, {}, {"DifferentColorProfiles", "EvMissing"}}));
    EXPECT_EQ(data.getAllWarnings(), (Warnings{"DifferentColorProfiles", "EvMissing", "NoColorProfile"}));

    // One shared key is enough for a match, and it is looked up among the warnings of all inputs
    // together. Here the two keys come from different inputs.
    EXPECT_TRUE(data.hasCommonKeys({"DifferentColorProfiles", "NoColorProfile"}));
    EXPECT_TRUE(data.hasCommonKeys({"EvDuplication", "EvMissing"}));
    EXPECT_FALSE(data.hasCommonKeys({"EvDuplication", "EvOrderNotEqualToBrightness"}));
    // An empty question matches nothing, even though warnings exist.
    EXPECT_FALSE(data.hasCommonKeys({}));

}

// Without exposure values the merge failed: only the size is kept, even
// when the agent reported inputs with warnings.
TEST(MergeImagesData, WithoutExposureValuesOnlyTheSizeIsKept)
{
    // The dictionary is deliberately not empty: it is the absence of "ExposureValues" that marks
    // the failed merge.
    Orv::Dictionary parameters;
    parameters.SetValueForKey("AntiGhosting", Orv::Value(true));
    const MergeImagesData data =
        MergeImagesData::getExposureValues(parameters, {{"EvMissing"}, {"NoColorProfile"}}, Orv::Size{30, 20});
    EXPECT_FALSE(data.hasExposureValues());
    EXPECT_TRUE(data.getInputWarnings().empty());
    EXPECT_FALSE(data.hasCommonKeys({"EvMissing", "NoColorProfile"}));
    EXPECT_TRUE(data.getBrightnessOrder().empty());
    // Index 0 is also a real input's index, and here the order is empty. hasExposureValues() has
    // to be asked before the reference is used.
    EXPECT_EQ(data.getReferenceIndex(), 0);
    EXPECT_EQ(data.getFullImageSize().width, 30);
    EXPECT_EQ(data.getFullImageSize().height, 20);

    // The default object matches the failed merge, except that its size is zero as well.
    const MergeImagesData empty = MergeImagesData::getDefaultExposureValues();
    EXPECT_FALSE(empty.hasExposureValues());
    EXPECT_TRUE(empty.getInputWarnings().empty());
    EXPECT_TRUE(empty.getBrightnessOrder().empty());
    EXPECT_EQ(empty.getReferenceIndex(), 0);
    EXPECT_EQ(empty.getFullImageSize().width, 0);
    EXPECT_EQ(empty.getFullImageSize().height, 0);
}

} // namespace
