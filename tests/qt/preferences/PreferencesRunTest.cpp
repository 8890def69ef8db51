// Each application executable started with the test option on a generated
// photograph, in a window on an X server of the test's own: a Python script
// opens its preferences from the File menu, clicks every tab, uses every
// control of each, takes a screenshot of each tab and closes the window, as
// a person would, through the UI automation server, then closes it by
// Escape and Ctrl+W pressed through the X server. The screenshots are kept
// in the build folder.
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

namespace preferences_test {
namespace {

const ApplicationProgram kApplications[] = {APPLICATIONS};

class Preferences : public testing::TestWithParam<ApplicationProgram> {
protected:
    void SetUp() override
    {
        // Xvfb is one of the packages the build installs.
        ASSERT_TRUE(testsupport::XServer::installed()) << "no Xvfb to run an X server";
        run = std::make_unique<AutomatedRun>(root, "preferences-0123456789", "");
        ASSERT_TRUE(run->ready()) << "Xvfb did not start";
        // The notice of a first JPEG or TIFF would lie over the window.
        testsupport::writeBytes(root.configHome() / "Orv" / "Vel Zuradezudi 7.conf",
                                "[General]\nshowJpegOrTiff=false\n");
        photo = generatedPhoto(VZSAMPLES_PATH, root.path() / "photos", "900x600");
        ASSERT_FALSE(photo.empty()) << "no photograph was made";
    }

    testsupport::TestRoot root;
    std::unique_ptr<AutomatedRun> run;
    fs::path photo;
};

TEST_P(Preferences, EveryTabOpensByAClickWithEachControlInSightAndWorking)
{
    const ApplicationProgram& application = GetParam();
    ASSERT_TRUE(run->start(QString::fromLatin1(application.program), {QString::fromStdString(photo.string())}))
        << run->log() << run->errors();
    const auto script = run->drive(PYTHON3, DRIVE_SCRIPT,
                                   {"--app", application.name, "--pid", std::to_string(run->application().pid())});
    EXPECT_EQ(script.exitCode, 0) << script.out << script.err;
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    for (const fs::path& shot : findFiles(run->shots(), ".png"))
        if (shot.filename().string().starts_with("preferences-"))
            fs::copy_file(shot, fs::path(SHOTS_COPY) / shot.filename(), fs::copy_options::overwrite_existing);
    ASSERT_TRUE(run->application().waitForEnd()) << "quit did not end the application";
    EXPECT_EQ(run->application().process().exitCode(), 0) << run->errors();

    // The tabs load without a QML warning.
    const std::string log = run->log() + run->errors();
    for (const char* warning : {"non-existent property", "is not a type", "ReferenceError", "TypeError",
                                "did not load", "Unable to assign", "Binding loop"})
        EXPECT_EQ(log.find(warning), std::string::npos) << warning;
    // The way logged no warning of the views.
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(log)), "");
}

INSTANTIATE_TEST_SUITE_P(EachApplication, Preferences, testing::ValuesIn(kApplications),
                         [](const testing::TestParamInfo<ApplicationProgram>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace preferences_test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
