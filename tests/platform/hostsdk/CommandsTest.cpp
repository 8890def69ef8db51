// vztesthost's plug-in commands, run as a program.
#include "HostFixture.h"

#include <testsupport/RunProgram.h>

#include <gmock/gmock.h>

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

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

// The sanitized test host runs without the sanitizer's watch on the
// thread-local storage of the libraries it loads, whatever its options
// leave unsaid: in GCC 12 that watch misreads the bounds of a block that
// lands at a certain page offset, and the leak check's tracer then dies
// with signal 11 at the end of the run.
TEST(TestHostCommands, RunsWithoutTheSanitizersWatchOnThreadLocalStorage)
{
    if (!dlsym(RTLD_DEFAULT, "__asan_init"))
        GTEST_SKIP() << "a build without the address sanitizer";
    PluginFolder folder(true);
    const fs::path scratch = fs::temp_directory_path() / ("vz-tls-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string kept = options ? options : "";
    ::setenv("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1:verbosity=2", 1);
    const auto run = testsupport::runProgram(
        TEST_HOST, {"run", "--generate", "64x48@8", "--filter", "Utility Probe", folder.plugin().string()}, scratch);
    ::setenv("ASAN_OPTIONS", kept.c_str(), 1);
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 4000);
    EXPECT_THAT(run.err, Not(HasSubstr("__tls_get_addr")));
    fs::remove_all(scratch);
}

} // namespace
} // namespace hostplugin
