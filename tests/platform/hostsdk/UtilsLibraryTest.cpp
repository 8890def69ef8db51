// The utility library on its own and over the test host's suites.
#include "HostFixture.h"

#include <hostutils/PhotoshopUtils.h>

#include <os/KnownFolders.h>

#include <boost/process.hpp>
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

namespace hostplugin {
namespace {

namespace ps = vel::photoshop;
using testing::ElementsAre;

TEST(UtilsLibrary, PictureSizeIsThreeInterleavedSamples)
{
    const struct {
        int width, height, depth;
        std::uint64_t bytes;
    } cases[] = {{100, 50, 8, 15000}, {100, 50, 16, 30000}, {100, 50, 32, 60000}, {6000, 4000, 16, 144000000}, {0, 50, 8, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ps::calculatePictureSize(c.width, c.height, c.depth), c.bytes) << c.width << "x" << c.height << "@" << c.depth;
}

TEST(UtilsLibrary, TemporaryFilesAreOursUntilDetached)
{
    fs::path kept;
    {
        ps::TemporaryFile file("TestFile");
        ps::TemporaryFile removed("TempColorProfileFile");
        EXPECT_EQ(file.fullpath().parent_path(), os::privateTempFolder());
        EXPECT_NE(file.fullpath(), removed.fullpath());
        EXPECT_TRUE(ps::TemporaryFile::isOwnFile(file.fullpath()));
        file.resize(12);
        {
            ps::MappedFile mapping = file.map();
            ASSERT_EQ(mapping.size(), 12u);
            std::memcpy(mapping.data(), "hello world!", 12);
        }
        std::ifstream in(file.fullpath());
        std::string text;
        in >> text;
        EXPECT_EQ(text, "hello");
        file.detach();
        kept = file.fullpath();
        EXPECT_TRUE(fs::exists(removed.fullpath()));
    }
    EXPECT_TRUE(fs::exists(kept));
    fs::remove(kept);
}

// Rows written through the file land packed, padding left out, and show in
// a mapping made before the write.
TEST(UtilsLibrary, RowsWrittenIntoATemporaryFileShowInItsMapping)
{
    const struct {
        std::size_t fromRowBytes, rowBytes, rows;
    } cases[] = {{6, 6, 4}, {8, 6, 4}, {4096 * 3 + 5, 4096 * 3, 3}, {6, 6, 0}};
    for (const auto& c : cases) {
        std::string source(c.fromRowBytes * c.rows, '\0');
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<char>(i % c.fromRowBytes < c.rowBytes ? 'a' + (i / c.fromRowBytes + i) % 26 : '#');
        std::string expected;
        for (std::size_t y = 0; y < c.rows; ++y)
            expected += source.substr(y * c.fromRowBytes, c.rowBytes);

        ps::TemporaryFile file("TestFile");
        file.resize(c.rowBytes * c.rows);
        ps::MappedFile mapping = file.map();
        file.writeRows(source.data(), c.fromRowBytes, c.rowBytes, c.rows);
        EXPECT_EQ(std::string(static_cast<const char*>(mapping.data()), mapping.size()), expected)
            << c.fromRowBytes << " " << c.rowBytes << " " << c.rows;
        std::ifstream in(file.fullpath(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
    }
}

TEST(UtilsLibrary, OnlyOwnTemporaryFilesAreAccepted)
{
    const fs::path folder = os::privateTempFolder();
    ps::TemporaryFile own("TestFile");
    const fs::path link = folder / "TestFile-0123456789abcdef.tmp";
    fs::create_symlink(own.fullpath(), link);
    const fs::path elsewhere = fs::temp_directory_path() / own.fullpath().filename();
    std::ofstream(elsewhere) << "x";
    const struct {
        fs::path path;
        bool accepted;
    } cases[] = {
        {own.fullpath(), true},
        {link, false},                                         // a link planted under our name
        {elsewhere, false},                                    // the right name in another folder
        {folder / "TestFile-0123.tmp", false},                 // not our name pattern
        {folder / ".." / own.fullpath().filename(), false},    // not lexically in the folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(ps::TemporaryFile::isOwnFile(c.path), c.accepted) << c.path;
    fs::remove(link);
    fs::remove(elsewhere);
}

TEST(UtilsLibrary, DocumentOperationsOverTheHostsDocuments)
{
    testhost::FilterHost host;
    testhost::Document saved = generatedDocument(40, 32, 16, "Saved.tif");
    saved.path = "/photos/Saved.tif";
    host.documents().add(std::move(saved));
    const int untitled = host.documents().add(generatedDocument(36, 33, 8, "Untitled-1")).id;
    ps::PhotoshopSuites suites(host.basicSuite());

    std::vector<std::string> documents;
    ASSERT_EQ(ps::functions::GetOpenDocumentsExt(suites, documents), 0);
    EXPECT_THAT(documents, ElementsAre("file:1::/photos/Saved.tif", "title:2::Untitled-1"));
    int count = 0;
    ASSERT_EQ(ps::functions::GetDocumentCount(suites, count), 0);
    int depth = 0;
    ASSERT_EQ(ps::functions::GetDocumentInfoBitDepth(suites, 1, depth), 0);
    EXPECT_EQ(depth, 16);
    EXPECT_NE(ps::functions::GetDocumentInfoBitDepth(suites, count + 1, depth), 0);

    ASSERT_EQ(ps::functions::SelectImage(suites, untitled), 0);
    ASSERT_EQ(ps::functions::DuplicateImage(suites, "Copy"), 0);
    EXPECT_EQ(host.documents().current()->title, "Copy");
    ASSERT_EQ(ps::functions::ChangeMode(suites, 2), 0);
    EXPECT_EQ(host.documents().current()->depth, 16);
    ps::functions::LayerDimensions dimensions;
    ASSERT_EQ(ps::functions::GetBackgroundLayerDimensions(suites, dimensions), 0);
    EXPECT_EQ(dimensions.h, 36);
    EXPECT_EQ(dimensions.v, 33);
    EXPECT_TRUE(ps::functions::IsDocumentColorRGB(suites));
    ASSERT_EQ(ps::functions::CloseFile(suites), 0);
    EXPECT_EQ(host.documents().current()->id, untitled);

    ASSERT_EQ(ps::functions::MakeNewImage(suites, 30, 20, "Merged", 4), 0);
    EXPECT_EQ(host.documents().current()->depth, 32);
    EXPECT_EQ(host.documents().current()->imageMode(), hostModeRGB96);
    host.scriptPlacedLayerResults({hostErrCommandUnavailable});
    EXPECT_EQ(ps::functions::ConvertToPlacedLayer(suites), hostErrCommandUnavailable);
    EXPECT_EQ(ps::functions::ConvertToPlacedLayer(suites), 0);
    EXPECT_TRUE(host.documents().current()->placedLayer);
}

TEST(UtilsLibrary, AHostWithoutActionSuitesHasNoAutomation)
{
    testhost::FilterHost host;
    host.documents().add(generatedDocument(32, 32, 8));
    ps::PhotoshopSuites with(host.basicSuite());
    EXPECT_NE(with.actionControlSuite(), nullptr);
    host.setAutomationSupported(false);
    ps::PhotoshopSuites without(host.basicSuite());
    EXPECT_EQ(without.actionControlSuite(), nullptr);
    EXPECT_EQ(ps::functions::CallFilterWithImagePath(without, "test.utility", "/tmp/x"), hostErrSuiteMissing);
}

// The palette runs inside a host with automation plug-ins only: a palette's
// process on the machine is this host's palette only when this host has them.
TEST(UtilsLibrary, ARunningPaletteIsAvailableOnlyToAHostWithAutomation)
{
    const fs::path folder = fs::temp_directory_path() / ("vz-palette-" + std::to_string(::getpid()));
    const fs::path palette = folder / "Vel Zuradezudi 7 Rezover Ivu";
    fs::create_directories(folder);
    fs::copy_file("/bin/sleep", palette, fs::copy_options::overwrite_existing);
    boost::process::child running(palette.string(), "600");
    testhost::FilterHost host;
    for (const bool automation : {true, false}) {
        host.setAutomationSupported(automation);
        FilterRecord record{};
        record.sSPBasic = host.basicSuite();
        EXPECT_EQ(ps::getPluginRunOptions(&record).paletteAvailable, automation) << "automation " << automation;
    }
    running.terminate();
    running.wait();
    fs::remove_all(folder);
}

} // namespace
} // namespace hostplugin

namespace hostplugin {
namespace {

TEST(UtilsLibrary, OneLogSinkForEveryPluginOfTheProcess)
{
    const auto first = ps::ensureCrashReporterInit("/plugins/A.8bf");
    ASSERT_TRUE(first);
    EXPECT_EQ(ps::ensureCrashReporterInit("/plugins/B.8li"), first);
}

} // namespace
} // namespace hostplugin
