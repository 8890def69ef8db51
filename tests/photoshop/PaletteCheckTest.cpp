// Calls that see whether the palette's process runs, and a plug-in without
// its utility library. Serial: the palette check looks at every process of
// the machine, other tests' palettes included.
#include "PluginFixture.h"

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hostplugin_test {
namespace {

// What the calling process writes to its standard error meanwhile.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const fs::path& file)
        : file_(file), saved_(::dup(2)), fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600))
    {
        ::dup2(fd_, 2);
    }
    ~StandardErrorCapture() { restore(); }
    std::string text()
    {
        restore();
        return testsupport::readBytes(file_);
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        ::dup2(saved_, 2);
        ::close(saved_);
        ::close(fd_);
        saved_ = -1;
    }
    fs::path file_;
    int saved_;
    int fd_;
};

class PaletteCheck : public PluginFixture {};

TEST_F(PaletteCheck, WithAutomationARunNeedsThePalettesProcess)
{
    useScriptedApplication("status=success invert");
    const auto before = openDocument(80, 80).pixels;
    StandardErrorCapture errors(root.path() / "stderr.txt");
    EXPECT_EQ(host.runFilter("hdrlumo").lastResult(), -128);
    const std::string shown = errors.text();
    EXPECT_NE(shown.find("[warning] Vel Zuradezudi Error: Vel Zuradezudi detected an unusual error"), std::string::npos)
        << shown;
    EXPECT_EQ(host.documents().current()->pixels, before);
    EXPECT_EQ(applicationLog(), "") << "no application starts";
    EXPECT_TRUE(leftFiles().empty());

    startPalette();
    EXPECT_EQ(host.runFilter("hdrlumo").lastResult(), 0);
    EXPECT_NE(applicationLog(), "");
}

TEST_F(PaletteCheck, APluginWithoutItsUtilityLibraryFailsItsCalls)
{
    useScriptedApplication("status=success invert");
    // A copy of the plug-in in a folder without the library beside it.
    const fs::path alone = root.path() / "alone" / "VelZuradezudi.8bf";
    fs::create_directories(alone.parent_path());
    fs::copy_file(PLUGIN_FILE, alone);
    testhost::FilterHost bare;
    bare.loadPlugin(alone);
    bare.setAutomationSupported(false);
    testhost::Document document;
    document.width = document.height = 80;
    document.pixels.assign(80 * 80 * 3, 9);
    bare.documents().add(document);
    EXPECT_EQ(bare.runFilter("hdrlumo").lastResult(), -128);
    EXPECT_EQ(bare.callSelector("hdrlumo", filterSelectorAbout), -128);
    EXPECT_EQ(applicationLog(), "");
}

} // namespace
} // namespace hostplugin_test
