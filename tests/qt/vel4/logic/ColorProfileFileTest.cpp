/*
 * Checks that a color space is written to a profile file on demand, that the file is replaced when
 * another space is set, and that it goes with its ColorProfileFile. The fixture holds a reference
 * to each space it records in spaces until TearDown, so a test can still read the retain count
 * after the file object has gone. TestRoot supplies the folder under test, LogCapture the errors
 * of failed dumps.
 */
#include "common/ColorProfileFile.h"

#include "testsupport/LogCapture.h"
#include "testsupport/TestRoot.h"

#include "orv/ColorSpace.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

using vel::plugin::logic::ColorProfileFile;

namespace {

class ColorProfileFileTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto* space : spaces)
            space->Release();
    }
    // Returns a borrowed pointer: the fixture holds the reference from new, so tests must not
    // release it.
    Orv::ColorSpace* sRGB() { return spaces.emplace_back(new Orv::ColorSpace()); }

    testsupport::TestRoot root;
    testsupport::LogCapture log;
    std::vector<Orv::ColorSpace*> spaces;
};

} // namespace

TEST_F(ColorProfileFileTest, WritesOneOwnerOnlyFilePerColorSpaceInThePrivateFolder)
{
    auto* space = sRGB();
    boost::filesystem::path first;
    {
        ColorProfileFile file;
        file.setColorSpace(space);
        first = file.path();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(file.path(), first); // written once
        EXPECT_EQ(first.parent_path().string(), root.runtimeDir().string());
        EXPECT_TRUE(std::regex_match(first.filename().string(),
                                     std::regex(R"(ColorProfile\.[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}\.tmp)")));
        struct stat info {};
        ASSERT_EQ(::stat(first.c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner only.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        const auto bytes = testsupport::readBytes(first.string());
        EXPECT_EQ(bytes.size(), space->GetICCProfileData().Count());
        // Not recorded in spaces, so it is released by hand below.
        Orv::ColorSpace* readBack = new Orv::ColorSpace(first.string());
        EXPECT_TRUE(readBack->Equals(*space));
        readBack->Release();

        // Another color space: the old file goes, the next path is new.
        file.setColorSpace(sRGB());
        EXPECT_FALSE(boost::filesystem::exists(first));
        const auto second = file.path();
        EXPECT_NE(second, first);
        EXPECT_TRUE(boost::filesystem::exists(second));
        // Lets the check after the scope cover the second file.
        first = second;
    }
    EXPECT_FALSE(boost::filesystem::exists(first)); // removed with the object
    EXPECT_EQ(space->RetainCount(), 1);               // and the color space released
}

TEST_F(ColorProfileFileTest, FailedDumpIsLoggedAndNoPathIsKept)
{
    ColorProfileFile file;
    EXPECT_TRUE(file.path().empty()); // no color space
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to write dump color profile"));

    // A profile that was never created cannot be dumped.
    auto* broken = spaces.emplace_back(new Orv::ColorSpace((root.path() / "missing.icc").string()));
    file.setColorSpace(broken);
    // Cleared after setColorSpace, so the error found next must come from this path() call.
    log.clear();
    EXPECT_TRUE(file.path().empty());
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed to write dump color profile"));
    // A failed dump must not leave a partial file behind either.
    EXPECT_TRUE(boost::filesystem::is_empty(root.runtimeDir().string()));

    // A later color space that can be written gets its file.
    file.setColorSpace(sRGB());
    EXPECT_FALSE(file.path().empty());
}
