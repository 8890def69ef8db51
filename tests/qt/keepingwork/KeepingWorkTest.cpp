// Each application executable started with the test option on a JPEG
// photograph, in a window on an X server of the test's own: a Python script
// saves it under names typed key by key into the file dialog (with blanks
// and letters outside ASCII among them; a name too long for a file is said
// to be so, and nothing is written), in the type chosen there, over an
// existing file only once confirmed (Return and Escape at that question
// keep the file), closes the window with an unsaved edit by every way a
// person has (the window system's close, the File menu, the shortcut),
// cancelling each, uses a shortcut right after a popup was dismissed, opens
// another photograph over an edit (File > Open with a typed path, a drop:
// asked first, Return, Escape and "Cancel" keep the edit), and closes the
// window after a Save as and an Export, which ends the application without
// a question. The HDR application merges three brackets, asks before
// closing or opening over the merge until it is saved, and offers the
// result beside them. The dialog's screenshots (at
// the default and the smallest window size) and those of a failed run are
// kept in the build folder.
#include "AutomatedRun.h"

#include <testsupport/QmlLogFaults.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace startuptest;

namespace keepingwork_test {
namespace {

const ApplicationProgram kApplications[] = {APPLICATIONS};

// A photograph of the sample generator under that name in the folder; empty when none was made.
fs::path namedPhoto(const fs::path& folder, const std::string& name, const std::string& size)
{
    const fs::path made = generatedPhoto(VZSAMPLES_PATH, folder, size);
    if (made.empty())
        return {};
    fs::rename(made, folder / name);
    return folder / name;
}

class KeepingWorkRun {
protected:
    void start()
    {
        ASSERT_TRUE(testsupport::XServer::installed()) << "no Xvfb to run an X server";
        run = std::make_unique<AutomatedRun>(root, "keeping-0123456789", "");
        ASSERT_TRUE(run->ready()) << "Xvfb did not start";
        // The notice of a first JPEG would lie over the window.
        testsupport::writeBytes(root.configHome() / "Orv" / "Vel Zuradezudi 7.conf",
                                "[General]\nshowJpegOrTiff=false\n");
    }

    // The application on the files, driven by the script with the
    // arguments; the application ends by the script's last close.
    void drive(const ApplicationProgram& application, const std::vector<fs::path>& files,
               std::vector<std::string> arguments)
    {
        QStringList paths;
        for (const fs::path& file : files)
            paths << QString::fromStdString(file.string());
        ASSERT_TRUE(run->start(QString::fromLatin1(application.program), paths)) << run->log() << run->errors();
        arguments.insert(arguments.end(), {"--app", application.name, "--photo", files.front().string(), "--pid",
                                           std::to_string(run->application().pid()), "--close-tool", VZXCLOSE_PATH});
        const auto script = run->drive(PYTHON3, DRIVE_SCRIPT, arguments);
        EXPECT_EQ(script.exitCode, 0) << script.out << script.err;
        EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
        for (const fs::path& shot : findFiles(run->shots(), ".png"))
            if (shot.filename().string().starts_with("keeping-"))
                fs::copy_file(shot, fs::path(SHOTS_COPY) / shot.filename(), fs::copy_options::overwrite_existing);
        // A script that stopped before its end left the application open.
        if (script.exitCode != 0)
            run->application().terminate();
        // Closed through the window system: the application ends, as asked or without a question.
        ASSERT_TRUE(run->application().waitForEnd()) << "closing did not end the application";
        EXPECT_EQ(run->application().process().exitCode(), 0) << run->errors();
        EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(run->log() + run->errors())), "");
    }

    testsupport::TestRoot root;
    std::unique_ptr<AutomatedRun> run;
};

class KeepingWork : public KeepingWorkRun, public testing::TestWithParam<ApplicationProgram> {
protected:
    void SetUp() override { start(); }
};

TEST_P(KeepingWork, SaveAsTakesTypedNamesAsksBeforeReplacingOpeningOrClosingOverUnsavedEdits)
{
    const fs::path photo = namedPhoto(root.path() / "photos", "photo.jpg", "600x400");
    ASSERT_FALSE(photo.empty()) << "no photograph was made";
    // The one opened in its place, its path typed with a blank and a letter outside ASCII.
    const fs::path other = namedPhoto(root.path() / "photos", "my other \u00e9.jpg", "500x400");
    ASSERT_FALSE(other.empty()) << "no other photograph was made";
    drive(GetParam(), {photo}, {"--other", other.string()});
}

class KeepingMergedWork : public KeepingWorkRun, public testing::Test {
protected:
    void SetUp() override { start(); }
};

// Three JPEG brackets merged: the merge, never saved, is unsaved work
// (closing and opening over it ask); Save as offers the result beside them,
// and a name typed there with Return writes it there; saved, a photograph
// opens over it without a question; closing over an edit made since asks,
// and Return closes.
TEST_F(KeepingMergedWork, AMergeAsksUntilSavedAndIsOfferedBesideItsBrackets)
{
    const fs::path folder = root.path() / "brackets";
    fs::create_directories(folder);
    const auto made = testsupport::runProgram(
        VZSAMPLES_PATH,
        {"--out", folder.string(), "--size", "600x400", "--format", "jpeg", "--depth", "8", "--bracket", "-2,0,2"},
        folder);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::vector<fs::path> brackets = findFiles(folder, ".jpg");
    ASSERT_EQ(brackets.size(), 3u);
    std::sort(brackets.begin(), brackets.end());
    for (std::size_t i = 0; i < brackets.size(); ++i) {
        const fs::path named = folder / ("b" + std::to_string(i + 1) + ".jpg");
        fs::rename(brackets[i], named);
        brackets[i] = named;
    }
    const auto* hdr =
        std::find_if(std::begin(kApplications), std::end(kApplications),
                     [](const ApplicationProgram& application) { return std::string(application.name) == "hdrlumo"; });
    ASSERT_NE(hdr, std::end(kApplications));
    drive(*hdr, brackets, {"--merge", "--steps", "unwritten,merged"});
    EXPECT_FALSE(fs::exists(root.home() / "merged.tif")) << "the merged result went to the home folder";
}

INSTANTIATE_TEST_SUITE_P(EachApplication, KeepingWork, testing::ValuesIn(kApplications),
                         [](const testing::TestParamInfo<ApplicationProgram>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace keepingwork_test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
