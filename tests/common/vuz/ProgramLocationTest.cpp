#include <vuz/ProgramLocation.h>
#include <vuz/Utf8.h>

#include <gtest/gtest.h>
#include <testsupport/TestRoot.h>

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

// The suite's programs lie beside an installed application, and in the
// build tree each in a folder of its own beside the application's, not
// always named after the program; a folder that the build did not make is
// not the build tree's.
TEST(ProgramLocationTest, SuiteProgramIsFoundBesideTheApplicationElseInTheBuildTree)
{
    testsupport::TestRoot root;
    const auto program = [](const fs::path& file, fs::perms perms = fs::perms::owner_all) {
        testsupport::writeBytes(file, "#!/bin/sh\n");
        fs::permissions(file, perms);
    };
    const fs::path installed = root.path() / "installed" / "bin";
    program(installed / "silverlumo");
    program(installed / "tamberapp");
    const fs::path built = root.path() / "build" / "vel4";
    // The build's folders, as CMake leaves them.
    for (const char* folder : {"silverlumo", "analog", "hdr", "quell"})
        fs::create_directories(built / folder / "CMakeFiles");
    program(built / "silverlumo" / "silverlumo");
    program(built / "tamberapp" / "tamberapp");
    // Found only after the folder named after the program.
    program(built / "analog" / "tamberapp");
    program(built / "hdr" / "hdrlumo");
    program(built / "quell" / "quellapp", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(built / "colorlumo" / "colorlumo");
    // Beside the build's folders, but not one of them.
    program(built / "copies" / "colorlumo");
    const struct {
        fs::path application;
        std::string name;
        fs::path found;
    } cases[] = {
        {installed, "tamberapp", installed / "tamberapp"},
        {installed, "hdrlumo", {}},
        {built / "silverlumo", "tamberapp", built / "tamberapp" / "tamberapp"},
        {built / "silverlumo" / "", "hdrlumo", built / "hdr" / "hdrlumo"},
        {built / "silverlumo" / ".." / "silverlumo", "hdrlumo", built / "hdr" / "hdrlumo"},
        {built / "silverlumo", "quellapp", {}},
        {built / "silverlumo", "colorlumo", {}},
        {root.path() / "nowhere", "tamberapp", {}},
        {fs::path("/"), "tamberapp", {}},
    };
    for (const auto& c : cases) {
        const std::wstring found = vuz::findSuiteProgram(vuz::fromUtf8(c.application.string()), c.name);
        EXPECT_EQ(vuz::toUtf8(found), c.found.string()) << c.application << " " << c.name;
        EXPECT_EQ(vuz::isExecutableFile(found), !c.found.empty()) << c.application << " " << c.name;
    }
}

} // namespace
