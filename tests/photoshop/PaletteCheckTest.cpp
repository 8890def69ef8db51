// Calls that see whether the palette's process runs, and a plug-in without
// its utility library. Only the palette that this process (the host) started
// counts, so other tests' and other users' palettes change nothing here.
#include "PluginFixture.h"

#include <testsupport/ChildProcess.h>
#include <testsupport/StandardErrorCapture.h>

namespace fs = std::filesystem;

namespace hostplugin_test {
namespace {

class PaletteCheck : public PluginFixture {};

constexpr const char* kPaletteName = "Vel Zuradezudi 7 Rezover Ivu";

TEST_F(PaletteCheck, WithAutomationARunNeedsThePalettesProcess)
{
    useScriptedApplication("status=success invert");
    const auto before = openDocument(80, 80).pixels;
    testsupport::StandardErrorCapture errors(root.path() / "stderr.txt");
    EXPECT_EQ(host.runFilter("hdrlumo").lastResult(), -128);
    const std::string shown = errors.text();
    EXPECT_NE(shown.find("[warning] Vel Zuradezudi Error: Vel Zuradezudi detected an unusual error on your "
                         "configuration which could cause your effect to not be applied on your image.\nTo solve the "
                         "issue, please, restart Vel Zuradezudi 7 Palette or close and restart the Vel Zuradezudi 7 "
                         "Palette application from File->Automate->Vel Zuradezudi 7 Palette or restart Photoshop.\n "
                         "If it does not help and you see the error again, please, contact Customers support"),
              std::string::npos)
        << shown;
    EXPECT_EQ(host.documents().current()->pixels, before);
    EXPECT_EQ(applicationLog(), "") << "no application starts";
    EXPECT_TRUE(leftFiles().empty());

    startPalette();
    EXPECT_EQ(host.runFilter("hdrlumo").lastResult(), 0);
    EXPECT_NE(applicationLog(), "");
}

TEST_F(PaletteCheck, OnlyThePaletteThisHostStartedCounts)
{
    useScriptedApplication("status=success invert");
    openDocument(80, 80);
    // Palettes of the same name that another host started (this host is not
    // their ancestor), and one that another user runs below this host.
    const testsupport::RunningProgram elsewhere(root.path() / "elsewhere" / kPaletteName, testsupport::StartAs::Orphan);
    ASSERT_NE(elsewhere.pid(), 0);
    testsupport::UnprivilegedFolder shared;
    const testsupport::RunningProgram otherUser(shared.path() / kPaletteName, testsupport::StartAs::OtherUser);
    if (::geteuid() == 0)
        ASSERT_NE(otherUser.pid(), 0);
    EXPECT_EQ(host.runFilter("hdrlumo").lastResult(), -128);
    EXPECT_EQ(applicationLog(), "") << "no application starts";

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
