#include <vuz/ProgramLocation.h>
#include <vuz/Utf8.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(ProgramLocationTest, NamesThisTestExecutableAndItsFolder)
{
    const fs::path program(vuz::toUtf8(vuz::getProgramLocation()));
    EXPECT_TRUE(program.is_absolute()) << program;
    EXPECT_EQ(program.filename(), "vuz_tests");
    EXPECT_TRUE(fs::is_regular_file(program));

    const fs::path folder(vuz::toUtf8(vuz::getExecutableFolder()));
    EXPECT_EQ(folder, program.parent_path());
    EXPECT_TRUE(fs::is_directory(folder));
}

} // namespace
