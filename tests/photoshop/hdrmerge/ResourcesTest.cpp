// What the host learns of Vel7HDRMerge from its resources, and the calls it
// does not serve.
#include "MergeFixture.h"

#include <hostsdk/ResourceFormat.h>
#include <os/EmbeddedResources.h>
#include <os/SystemInfo.h>
#include <vuz/SystemUtils.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace hdrmerge_test {
namespace {

using MergeResources = MergeFixture;

// Finds the merge plug-in among the host's loaded ones by its file name. The throw ends the
// calling test with a message when nothing matches, so callers use the reference without a null
// check. The reference is to the host's own module, so it must not be kept longer than the host.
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
    // The assertion has to stop the test here, because the next line reads element 0.
    ASSERT_EQ(listed.size(), 1u);
    const testhost::PluginEntryInfo& entry = listed[0];
    EXPECT_EQ(entry.resourceId, 16020);
    EXPECT_EQ(entry.kind, static_cast<std::uint32_t>(hostKindAutomation));
    EXPECT_EQ(entry.name, "Merge to hdrlumo...");
    EXPECT_EQ(entry.category, "Orv");
    EXPECT_EQ(entry.entryPoint, "actionMain");
    // 1u << 16 is 65536: a 1 in the upper sixteen bits and zero in the lower ones.
    EXPECT_EQ(entry.version, 1u << 16);
    EXPECT_EQ(entry.scope(), "com.orv.Vel7.hdr.ps.action");
    EXPECT_EQ(entry.propertyCount, 8u);
    // Counted apart from the listed entries, so that an entry the host holds but doesn't list
    // would also fail the test.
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
    // The cast makes the comparison one of unsigned 16-bit values. 0xB000 has its top bit set: it
    // is 45056 unsigned, but the same bits in a signed 16-bit field read as -20480 and would not
    // match.
    EXPECT_EQ(static_cast<std::uint16_t>(suite.events[0].directFlags), 0xB000);
    EXPECT_TRUE(suite.events[0].parameters.empty());

    // Gathers the keys of every property list in the module into one vector, so a second list
    // would lengthen it. The comparison is by order as well as content, and its eight keys agree
    // with the propertyCount of 8 above.
    std::vector<std::uint32_t> keys;
    for (const auto& resource : module.resources())
        if (resource.type == hostResourcePropertyList)
            for (const auto& p : hostsdk::readPropertyList(resource.data, resource.size))
                keys.push_back(p.key);
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{hostPropKind, hostPropName, hostPropCategory, hostPropVersion,
                                                hostPropEntry64, hostPropTerminology, hostPropNoAbout, hostPropProgress}));
}

// The width, height, bit depth and colour type of a PNG file's header.
struct PngHeader {
    std::uint32_t width = 0, height = 0;
    // -1 marks a header that was not read, since 0 is a valid PNG colour type (greyscale).
    int bitDepth = 0, colourType = -1;
};

// Reads the fields at their fixed offsets in the IHDR chunk, which comes first in a PNG. Data that
// is too short or not a PNG gives the default header, whose values fail the caller's expectations.
PngHeader pngHeader(const std::vector<std::uint8_t>& png)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PngHeader header;
    // 29 bytes are the 8 of the signature, 4 of chunk length, 4 of chunk type and 13 of IHDR data.
    // The size is tested first, so the later comparisons and reads stay inside the vector.
    if (png.size() < 29 || !std::equal(signature, signature + 8, png.begin()) ||
        std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
        return header;
    // PNG stores its numbers with the highest byte first: 00 00 01 00 gives 1 << 8, or 256. Each
    // byte is widened before its shift, as a plain byte would be promoted to a signed int and one
    // of 0x80 or more would reach the sign bit at << 24.
    const auto word = [&](std::size_t at) {
        return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 | std::uint32_t(png[at + 2]) << 8 |
               png[at + 3];
    };
    header.width = word(16);
    header.height = word(20);
    header.bitDepth = png[24];
    header.colourType = png[25];
    return header;
}

TEST_F(MergeResources, TheLibraryCarriesItsVersionBlockIconsAndManifest)
{
    const fs::path file = MERGE_PLUGIN_FILE;
    const auto version = os::readFileVersion(file);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->file, (os::VersionQuad{7, 0, 4, 1}));
    // The numeric product version ends in zeros while the ProductVersion text below is 7.0.4; the
    // two are stored and checked separately.
    EXPECT_EQ(version->product, (os::VersionQuad{7, 0, 0, 0}));
    EXPECT_EQ(vuz::getFileVersionString(file.wstring()), "7.0.4.1");
    // The whole map is compared, so an added text fails the test just as a missing or changed one
    // does.
    EXPECT_EQ(os::readVersionTexts(file), (std::map<std::string, std::string>{{"Comments", "HDRMerge"},
                                                                             {"CompanyName", "Orv"},
                                                                             {"FileDescription", "HDRMerge"},
                                                                             {"FileVersion", "7.0.4.1"},
                                                                             {"InternalName", "HDRMerge"},
                                                                             {"ProductName", "HDRMerge"},
                                                                             {"ProductVersion", "7.0.4"},
                                                                             {"Translation", "040904B0"}}));

    const auto icons = os::readIconGroup(file);
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->name, "IDI_ICON1");
    std::vector<std::uint16_t> sizes;
    for (const os::IconImage& image : icons->images) {
        // Names the icon size in any failure message from this pass of the loop.
        SCOPED_TRACE(image.size);
        sizes.push_back(image.size);
        const PngHeader header = pngHeader(image.png);
        EXPECT_EQ(header.width, image.size);
        EXPECT_EQ(header.height, image.size);
        // 32 bits a pixel: eight-bit red, green, blue and alpha.
        EXPECT_EQ(header.bitDepth, 8);
        EXPECT_EQ(header.colourType, 6);
    }
    // The order counts too: the group holds its images from the largest to the smallest.
    EXPECT_EQ(sizes, (std::vector<std::uint16_t>{256, 128, 48, 32, 24, 16}));

    const auto manifest = os::readManifest(file);
    ASSERT_TRUE(manifest);
    EXPECT_THAT(*manifest, testing::HasSubstr(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"));
}

TEST_F(MergeResources, AnotherCallerOrSelectorRunsNothing)
{
    // A document and a working script are set up so that a merge could go through if a call were
    // wrongly served; otherwise the empty log would prove little.
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    useScriptedMerge("ask=0 result=plain");
    // The first call has the right selector from the wrong caller, the other two the right caller
    // with a selector that is not served.
    const struct {
        const char* caller;
        const char* selector;
    } calls[] = {{"Other Host", kHostAutomationDoIt}, {kHostAutomationCaller, "About"}, {kHostAutomationCaller, ""}};
    for (const auto& call : calls) {
        // The result is 0 even though nothing runs, so the return value alone doesn't show a
        // refusal; the empty merge log and the absent run folder do.
        EXPECT_EQ(host.runAutomation(kMergeCommand, std::nullopt, nullptr, call.caller, call.selector), 0);
        EXPECT_EQ(mergeLog(), "") << call.caller << " " << call.selector;
        EXPECT_FALSE(fs::exists(runFolder()));
    }
    // Still only the document added above: no call opened a result.
    EXPECT_EQ(host.documents().documents().size(), 1u);
    EXPECT_THAT(pluginLog(), testing::HasSubstr("actionMain. error code: 0"));
}

TEST_F(MergeResources, AMissingUtilityLibraryGivesParmAndRunsNothing)
{
    // A copy of the plug-in in a folder without the library beside it.
    const fs::path lonely = root.path() / "lonely" / "Vel7HDRMerge.8li";
    // copy_file does not create folders, so the parent must exist before the copy.
    fs::create_directories(lonely.parent_path());
    fs::copy_file(MERGE_PLUGIN_FILE, lonely);
    // A host of its own that loads only the lonely copy, so the call below cannot reach the
    // plug-in loaded in the fixture's host.
    testhost::FilterHost bare;
    bare.loadPlugin(lonely);
    addDocument(16, "IMG.tif", (root.path() / "a" / "IMG.tif").string());
    useScriptedMerge("ask=0 result=plain");
    EXPECT_EQ(bare.runAutomation(kMergeCommand, std::nullopt), HOST_FOURCC('P', 'a', 'r', 'm'));
    // The scripted merge logs its arguments before it contacts the plug-in, so an empty log means
    // it did not get even that far.
    EXPECT_EQ(mergeLog(), "");
}

} // namespace
} // namespace hdrmerge_test
