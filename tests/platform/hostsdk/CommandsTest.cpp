// vztesthost's plug-in commands, run as a program.
#include "HostFixture.h"

#include <testsupport/RunProgram.h>

#include <gmock/gmock.h>

namespace hostplugin {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(TestHostCommands, ListsRunsReplaysAndSaves)
{
    PluginFolder folder(true);
    const fs::path scratch = fs::temp_directory_path() / ("vz-commands-" + std::to_string(::getpid()));
    fs::create_directories(scratch);

    const auto listed = testsupport::runProgram(TEST_HOST, {"filters", folder.installed().string()}, scratch);
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr("Test Filters/Utility Probe\tentry=UtilityMain\tscope=test.utility"));
    EXPECT_THAT(listed.out, HasSubstr("32-bit=yes"));
    EXPECT_THAT(listed.out, Not(HasSubstr("Hidden Helper")));

    const fs::path saved = scratch / "out.tif";
    const auto run = testsupport::runProgram(
        TEST_HOST, {"run", "--generate", "64x48@16", "--filter", "Utility Probe", "--replay", "--save", saved.string(), folder.plugin().string()},
        scratch);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("'runs' long 2"));
    testhost::DocumentStore store;
    const testhost::Document* reopened = store.open(saved);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->depth, 16);
    // Inverted twice: the photograph as generated.
    EXPECT_EQ(reopened->pixels, generatedDocument(64, 48, 16).pixels);

    const auto bad = testsupport::runProgram(TEST_HOST, {"run", "--filter", "Utility Probe", folder.plugin().string()}, scratch);
    EXPECT_EQ(bad.exitCode, 2);
    fs::remove_all(scratch);
}

} // namespace
} // namespace hostplugin
