// The install command's sample photographs and machine-wide data.

#include "Installer.h"
#include "InstallerConfig.h"

#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testsupport::readBytes;
using testsupport::writeBytes;

// Runs the installer against a throwaway machine root and checks how staged pictures and
// application data leave the installation folder. Each test writes a staging tree below install,
// calls one installer method and compares what arrived with what was there before. The members
// depend on their order: root comes first because the paths are built from it, and config comes
// before the installer that takes it. The callback given to the installer does nothing, so it adds
// no delay.
class Staging : public ::testing::Test {
protected:
    testsupport::TestRoot root;
    fs::path install = root.path() / "install";
    fs::path samples = root.machineRoot() / "Pictures/Vel 7 Perspective Samples";
    setup::InstallerConfig config;
    setup::Installer installer{config, [](std::chrono::milliseconds) {}};
};

TEST_F(Staging, SamplesOfTheLanguageAndTheCommonOnesLandFlatAndTheStagingGoes)
{
    // Language 5 draws from pictures/1036 and language 2 from pictures/1033. Files directly in
    // pictures count for both, while notes.txt and the picture in the folder named other count for
    // neither.
    struct Case {
        int language;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {5, {"deep.jpg", "fr.JPG", "common.jpg"}, {"en.jpg", "notes.txt", "nested.jpg"}},
        {2, {"en.jpg", "common.jpg"}, {"deep.jpg", "fr.JPG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Samples of the previous case would break this one's absent list. The staging is written
        // anew as well, since each call removes it.
        fs::remove_all(samples);
        writeBytes(install / "pictures/1036/sub/deep.jpg", "deep");
        writeBytes(install / "pictures/1036/fr.JPG", "fr");
        writeBytes(install / "pictures/1033/en.jpg", "en");
        writeBytes(install / "pictures/common.jpg", "new common");
        writeBytes(install / "pictures/notes.txt", "notes");
        writeBytes(install / "pictures/other/nested.jpg", "nested");
        writeBytes(samples / "common.jpg", "kept");
        installer.installSamples(QString::fromStdString(install.string()), c.language);
        for (const std::string& name : c.present)
            EXPECT_TRUE(fs::exists(samples / name)) << name;
        for (const std::string& name : c.absent)
            EXPECT_FALSE(fs::exists(samples / name)) << name;
        EXPECT_EQ(readBytes(samples / "common.jpg"), "kept");
        EXPECT_FALSE(fs::exists(install / "pictures"));
    }
    // Removed first, so that the check below can tell that an empty installation root creates no
    // folder.
    fs::remove_all(samples);
    installer.installSamples("", 1);
    EXPECT_FALSE(fs::exists(samples));
}

TEST_F(Staging, MachineDataMovesIntoTheMachineFolderReplacingWhatWasThere)
{
    installer.moveAppData(QString::fromStdString(install.string()));
    EXPECT_FALSE(fs::exists(root.machineRoot() / "Orv"));

    writeBytes(install / "appData/Vel Zuradezudi 7/data.db", "new");
    writeBytes(install / "appData/Vel Zuradezudi 7/presets/a.preset", "preset");
    writeBytes(root.machineRoot() / "Orv/Vel Zuradezudi 7/data.db", "old");
    // Has no counterpart in the staging: it shows that folders are merged file by file, not
    // swapped whole.
    writeBytes(root.machineRoot() / "Orv/Vel Zuradezudi 7/other", "other");
    installer.moveAppData(QString::fromStdString(install.string()));
    EXPECT_EQ(readBytes(root.machineRoot() / "Orv/Vel Zuradezudi 7/data.db"), "new");
    EXPECT_EQ(readBytes(root.machineRoot() / "Orv/Vel Zuradezudi 7/presets/a.preset"), "preset");
    EXPECT_EQ(readBytes(root.machineRoot() / "Orv/Vel Zuradezudi 7/other"), "other");
    EXPECT_FALSE(fs::exists(install / "appData"));
}

} // namespace
