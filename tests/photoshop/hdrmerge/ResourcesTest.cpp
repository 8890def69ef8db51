// What the host learns of Vel7HDRMerge from its resources, and the calls it
// does not serve.
#include "MergeFixture.h"

#include <hostsdk/ResourceFormat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace hdrmerge_test {
namespace {

using MergeResources = MergeFixture;

const testhost::PluginModule& mergeModule(const testhost::FilterHost& host)
{
    for (const auto& plugin : host.plugins())
        if (plugin->file().filename() == "Vel7HDRMerge.8li")
            return *plugin;
    throw std::runtime_error("the merge plug-in is not loaded");
}

TEST_F(MergeResources, TheHostListsOneAutomationCommandAndNoFilter)
{
    const testhost::PluginModule& module = mergeModule(host);
    const auto listed = module.listedEntries();
    ASSERT_EQ(listed.size(), 1u);
    const testhost::PluginEntryInfo& entry = listed[0];
    EXPECT_EQ(entry.resourceId, 16020);
    EXPECT_EQ(entry.kind, static_cast<std::uint32_t>(hostKindAutomation));
    EXPECT_EQ(entry.name, "Merge to hdrlumo...");
    EXPECT_EQ(entry.category, "Orv");
    EXPECT_EQ(entry.entryPoint, "actionMain");
    EXPECT_EQ(entry.version, 1u << 16);
    EXPECT_EQ(entry.scope(), "com.orv.Vel7.hdr.ps.action");
    EXPECT_EQ(entry.propertyCount, 8u);
    EXPECT_EQ(module.entries().size(), 1u);

    const auto terms = module.terminology(16020);
    ASSERT_TRUE(terms);
    ASSERT_EQ(terms->suites.size(), 1u);
    const auto& suite = terms->suites[0];
    EXPECT_EQ(suite.name, "Orv");
    EXPECT_EQ(suite.description, "plug-ins");
    EXPECT_EQ(suite.id, static_cast<std::uint32_t>(HOST_FOURCC('n', 'S', 'P', 'a')));
    ASSERT_EQ(suite.events.size(), 1u);
    EXPECT_EQ(suite.events[0].name, "hdrlumo");
    EXPECT_EQ(suite.events[0].description, "hdrlumo Plug-In: Automation");
    EXPECT_EQ(suite.events[0].directType, static_cast<std::uint32_t>(HOST_FOURCC('#', 'I', 'm', 'R')));
    EXPECT_EQ(static_cast<std::uint16_t>(suite.events[0].directFlags), 0xB000);
    EXPECT_TRUE(suite.events[0].parameters.empty());

    std::vector<std::uint32_t> keys;
    for (const auto& resource : module.resources())
        if (resource.type == hostResourcePropertyList)
            for (const auto& p : hostsdk::readPropertyList(resource.data, resource.size))
                keys.push_back(p.key);
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{hostPropKind, hostPropName, hostPropCategory, hostPropVersion,
                                                hostPropEntry64, hostPropTerminology, hostPropNoAbout, hostPropProgress}));
}

TEST_F(MergeResources, AnotherCallerOrSelectorRunsNothing)
{
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    useScriptedMerge("ask=0 result=plain");
    const struct {
        const char* caller;
        const char* selector;
    } calls[] = {{"Other Host", kHostAutomationDoIt}, {kHostAutomationCaller, "About"}, {kHostAutomationCaller, ""}};
    for (const auto& call : calls) {
        EXPECT_EQ(host.runAutomation(kMergeCommand, std::nullopt, nullptr, call.caller, call.selector), 0);
        EXPECT_EQ(mergeLog(), "") << call.caller << " " << call.selector;
        EXPECT_FALSE(fs::exists(runFolder()));
    }
    EXPECT_EQ(host.documents().documents().size(), 1u);
    EXPECT_THAT(pluginLog(), testing::HasSubstr("actionMain. error code: 0"));
}

TEST_F(MergeResources, AMissingUtilityLibraryGivesParmAndRunsNothing)
{
    // A copy of the plug-in in a folder without the library beside it.
    const fs::path lonely = root.path() / "lonely" / "Vel7HDRMerge.8li";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(MERGE_PLUGIN_FILE, lonely);
    testhost::FilterHost bare;
    bare.loadPlugin(lonely);
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    useScriptedMerge("ask=0 result=plain");
    EXPECT_EQ(bare.runAutomation(kMergeCommand, std::nullopt), HOST_FOURCC('P', 'a', 'r', 'm'));
    EXPECT_EQ(mergeLog(), "");
}

} // namespace
} // namespace hdrmerge_test
