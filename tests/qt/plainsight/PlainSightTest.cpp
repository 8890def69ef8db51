// Each application executable started with the test option on a JPEG
// photograph, in a window on an X server of the test's own, with its
// notices off: a Python script looks around it as a new user does (the
// Help menu, the non-destructive box and a TIFF dropped on the preview, the
// notes of empty lists, every drop-down opened), at the default and the
// smallest window size. The screenshots it keeps, and those of a failed
// run, are copied into the build folder.
#include "AutomatedRun.h"

#include <testsupport/QmlLogFaults.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace startuptest;

namespace plainsight_test {
namespace {

const ApplicationProgram kApplications[] = {APPLICATIONS};

class PlainSight : public testing::TestWithParam<ApplicationProgram> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::XServer::installed()) << "no Xvfb to run an X server";
        run = std::make_unique<AutomatedRun>(root, "plainsight-0123456789", "");
        ASSERT_TRUE(run->ready()) << "Xvfb did not start";
        // The notices of a JPEG and of a TIFF would lie over the window.
        testsupport::writeBytes(root.configHome() / "Orv" / "Vel Zuradezudi 7.conf",
                                "[General]\nshowJpegOrTiff=false\n");
        const fs::path folder = root.path() / "photos";
        const auto made = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", folder.string(), "--size", "600x400", "--format", "jpeg,tiff", "--depth", "8"},
            root.path());
        ASSERT_EQ(made.exitCode, 0) << made.err;
        photo = folder / "sample-600x400-8bit.jpg";
        tiff = folder / "sample-600x400-8bit.tif";
        ASSERT_TRUE(fs::exists(photo) && fs::exists(tiff)) << made.out;
    }

    testsupport::TestRoot root;
    std::unique_ptr<AutomatedRun> run;
    fs::path photo;
    fs::path tiff;
};

TEST_P(PlainSight, HelpDisabledBoxEmptyListsAndDropDownsReadAsTheyAct)
{
    const ApplicationProgram& application = GetParam();
    ASSERT_TRUE(run->start(QString::fromLatin1(application.program), {QString::fromStdString(photo.string())}))
        << run->log() << run->errors();
    const auto script = run->drive(
        PYTHON3, DRIVE_SCRIPT,
        {"--app", application.name, "--pid", std::to_string(run->application().pid()), "--tiff", tiff.string()});
    EXPECT_EQ(script.exitCode, 0) << script.out << script.err;
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    for (const fs::path& shot : findFiles(run->shots(), ".png"))
        if (shot.filename().string().starts_with("plainsight-"))
            fs::copy_file(shot, fs::path(SHOTS_COPY) / shot.filename(), fs::copy_options::overwrite_existing);
    // The script quits the application at its end, whichever way it ends.
    ASSERT_TRUE(run->application().waitForEnd()) << "quit did not end the application";
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(run->log() + run->errors())), "");
}

INSTANTIATE_TEST_SUITE_P(EachApplication, PlainSight, testing::ValuesIn(kApplications),
                         [](const testing::TestParamInfo<ApplicationProgram>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace plainsight_test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
