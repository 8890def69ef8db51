// The dispatch queue's interruption tables, the excluded engine keys, the
// shared header constants and the names of older product generations.
#include <SimpleFilter.h>
#include <SmartCopyPasteDataHandler.h>
#include <common/DictionaryUtils.h>
#include <common/SharedConstants.h>
#include <tasks/DispatchQueue.h>
#include <vuz/PluginUtils.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

using vel::plugin::logic::TaskPriority;

// Lets the tables below be written with plain numbers, so that giving an enumerator another value
// fails the test even if its name stays the same.
TaskPriority priority(int value)
{
    return static_cast<TaskPriority>(value);
}

TEST(LogicTables, InterruptionTablesByPriorityNumber)
{
    // The set is compared as a whole, so a priority too many fails just like a missing one.
    EXPECT_EQ(vel::plugin::logic::kAlwaysInterruptiblePriorities,
              (std::set<TaskPriority>{priority(500), priority(900), priority(1000), priority(2200)}));

    // The largest 64-bit value is how the limits table writes "no limit"; such priorities have a
    // row of their own and are not simply left out.
    constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();
    // Of the four priorities in the set above, 900 and 1000 have the limit 3 here, while 500 and
    // 2200 are among the unlimited ones. A new priority with a limit has to be added to this map
    // by hand.
    std::map<TaskPriority, std::uint64_t> limits{{priority(900), 3}, {priority(1000), 3}};
    for (int value : {500, 2200, 4900, 4901, 5000, 5001, 6000, 6001, 6010, 6011, 6020, 6021, 6030, 6031})
        limits.emplace(priority(value), unlimited);
    EXPECT_EQ(vel::plugin::logic::kInterruptionLimits, limits);
}

TEST(LogicTables, ExcludedKeysLeaveEveryFilterThatIsMadeFromThem)
{
    // A copy of the keys written out here, not read from the constant, so that the checks further
    // down have something independent to compare with.
    const std::set<std::string> keys{"ClippingHighlightActive", "ClippingShadowActive", "RasterizationMaskArray",
                                     "UIParams",                "DisplayModeActive",    "DisplayModeOption",
                                     "QuellEstimationProfile",  "OutputICCForce32float"};
    EXPECT_EQ(vel::plugin::common::kExcludedParameterKeys, keys);

    // Holds every excluded key, so one that slipped through the filter would show up in the
    // results below.
    Orv::Dictionary corrections;
    for (const std::string& key : keys)
        corrections.SetValueForKey(key, Orv::Value(true));
    // These two keys are not in the excluded set. HistogramActive is dropped only by a filter that
    // has been given it through AddKey, and Exposure is expected to pass through both filters.
    corrections.SetValueForKey("HistogramActive", Orv::Value(true));
    corrections.SetValueForKey("Exposure", Orv::Value(0.5));

    // Both filters start with the same keys; only the second gets one more. The first therefore
    // leaves Exposure and HistogramActive, and the second leaves Exposure alone.
    const auto histogram = vel::plugin::common::createSimpleFilter();
    const auto result = vel::plugin::common::createSimpleFilter();
    result->AddKey("HistogramActive");
    // The keys are expected in alphabetical order, not in the order they were set: HistogramActive
    // went in before Exposure.
    EXPECT_EQ(histogram->Apply(corrections).GetKeys(), (std::vector<std::string>{"Exposure", "HistogramActive"}));
    EXPECT_EQ(result->Apply(corrections).GetKeys(), std::vector<std::string>{"Exposure"});
    // A key added to one filter reaches neither the set nor a later filter.
    EXPECT_EQ(vel::plugin::common::kExcludedParameterKeys, keys);
    EXPECT_EQ(vel::plugin::common::createSimpleFilter()->Keys(), keys);
}

TEST(LogicTables, SharedHeaderConstants)
{
    EXPECT_EQ(vel::plugin::common::kColorProfileWarnings,
              (std::set<std::string>{"DifferentColorProfiles", "NoColorProfile"}));
    // A vector, so the order from V3 down to V0 is checked along with the content.
    EXPECT_EQ(vuz::kLegacyPluginVersions, (std::vector<vuz::PluginVersion>{vuz::PluginVersion::V3,
                                                                             vuz::PluginVersion::V2,
                                                                             vuz::PluginVersion::V1,
                                                                             vuz::PluginVersion::V0}));
}

TEST(LogicTables, LegacyPluginNames)
{
    using Names = std::map<std::string, std::string>;
    // Old ids lead to the plug-in names that vuz::kLegacyProductNames also uses. The spelling has
    // to agree to the letter, as EveryApplicationsPluginNameLeadsBackToIt looks them up across the
    // tables.
    EXPECT_EQ(vel::plugin::logic::kLegacyToCurrentPluginName, (Names{
                                                                  {"Tamber2", "Tamber 3"},
                                                                  {"DuvuroLumoPro2", "Duvuro Lumo Pro 3"},
                                                                  {"ColorLumoPro4", "Color Lumo Pro 5"},
                                                                  {"ZozuraLumoPro2", "Zozura Lumo Pro 3"},
                                                                  {"HDRLumoPro2", "HDR Lumo Pro 3"},
                                                                  {"Quell2", "Quell 3"},
                                                                  {"ZRT3OS", "Whetline 4 Output Razodivaz"},
                                                                  {"ZRT3RPS", "Whetline 4 RAW Voruduzorari"},
                                                              }));
    // Not simply the map above turned round, so neither can be generated from the other: "Quell2"
    // leads to "Quell 3", but "Quell 3" leads to "Quell 2" with a space. The other seven pairs do
    // mirror each other.
    EXPECT_EQ(vel::plugin::logic::kCurrentToPreviousPluginName, (Names{
                                                                    {"Tamber 3", "Tamber2"},
                                                                    {"Duvuro Lumo Pro 3", "DuvuroLumoPro2"},
                                                                    {"Color Lumo Pro 5", "ColorLumoPro4"},
                                                                    {"Zozura Lumo Pro 3", "ZozuraLumoPro2"},
                                                                    {"HDR Lumo Pro 3", "HDRLumoPro2"},
                                                                    {"Quell 3", "Quell 2"},
                                                                    {"Whetline 4 RAW Voruduzorari", "ZRT3RPS"},
                                                                    {"Whetline 4 Output Razodivaz", "ZRT3OS"},
                                                                }));
    EXPECT_EQ(vel::plugin::common::kLegacyRazodivazResolutionValueNames,
              (std::map<int, std::string>{{7, "LabUDResolution1"},
                                          {8, "LabUDResolution2"},
                                          {20, "InkjetUDResolution1"},
                                          {21, "InkjetUDResolution2"}}));
}

// Ties together tables that are kept in different headers. A product added to only one of them
// fails here, with the application or the old id in the trace.
TEST(LogicTables, EveryApplicationsPluginNameLeadsBackToIt)
{
    // The stored-data handler looks its own plug-in name up with a keyed
    // access, and converted data must name an application of the suite.
    for (const auto& [application, pluginName] : vuz::kLegacyProductNames) {
        SCOPED_TRACE(application);
        // For example "colorlumo" has the plug-in name "Color Lumo Pro 5", which must be a key of
        // the previous-name table, where it leads to "ColorLumoPro4".
        EXPECT_TRUE(vel::plugin::logic::kCurrentToPreviousPluginName.contains(pluginName));
    }
    for (const auto& [legacyId, pluginName] : vel::plugin::logic::kLegacyToCurrentPluginName) {
        SCOPED_TRACE(legacyId);
        // The other way: the id "ColorLumoPro4" gives "Color Lumo Pro 5", and toCurrentPluginName
        // has to turn that into an application key such as "colorlumo".
        EXPECT_TRUE(vuz::kLegacyProductNames.count(vuz::toCurrentPluginName(pluginName)));
    }
}

} // namespace
