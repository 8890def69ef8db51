// Each application executable started with the test option on a JPEG
// photograph, in a window on an X server of the test's own: a Python script
// saves it under names typed key by key into the file dialog, in the type
// chosen there, over an existing file only once confirmed, and closes the
// window with an unsaved edit by every way a person has (the window
// system's close, the File menu, the shortcut), cancelling each but the
// last. The dialog's screenshots (at the default and the smallest window
// size) and those of a failed run are kept in the build folder.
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

namespace keepingwork_test {
namespace {

const ApplicationProgram kApplications[] = {APPLICATIONS};

class KeepingWork : public PhotographRunTest<ApplicationProgram> {
protected:
    KeepingWork() : PhotographRunTest("keeping-0123456789", VZSAMPLES_PATH) {}
};

TEST_P(KeepingWork, SaveAsTakesTypedNamesAsksBeforeReplacingAndClosingAsksForUnsavedEdits)
{
    const ApplicationProgram& application = GetParam();
    ASSERT_TRUE(run->start(QString::fromLatin1(application.program), {QString::fromStdString(photo.string())}))
        << run->log() << run->errors();
    const auto script = run->drive(PYTHON3, DRIVE_SCRIPT,
                                   {"--app", application.name, "--photo", photo.string(), "--pid",
                                    std::to_string(run->application().pid()), "--close-tool", VZXCLOSE_PATH});
    EXPECT_EQ(script.exitCode, 0) << script.out << script.err;
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    for (const fs::path& shot : findFiles(run->shots(), ".png"))
        if (shot.filename().string().starts_with("keeping-"))
            fs::copy_file(shot, fs::path(SHOTS_COPY) / shot.filename(), fs::copy_options::overwrite_existing);
    // A script that stopped before its end left the application open.
    if (script.exitCode != 0)
        run->application().terminate();
    // "Close without saving" after the window was closed: the application ends as asked.
    ASSERT_TRUE(run->application().waitForEnd()) << "closing did not end the application";
    EXPECT_EQ(run->application().process().exitCode(), 0) << run->errors();
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(run->log() + run->errors())), "");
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
