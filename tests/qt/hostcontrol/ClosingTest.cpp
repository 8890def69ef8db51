// Cancel, close and the window's exit request: the warn-on-quit popup, the
// exit codes, and waiting for work in progress.
#include "HostControlFixture.h"

#include <gmock/gmock.h>

namespace hostcontrol_test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Starts with a connected host run whose image is loaded and unchanged. Closing then needs no
// question until a test calls editImage().
class Closing : public HostControlTest {
protected:
    Closing()
    {
        useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"), QStringLiteral("/tmp/host.raw"));
        startHostRun();
        control->onImageLoaded();
    }
};

TEST_F(Closing, CancelWithoutChangesEndsWithoutAStatus)
{
    control->cancel();
    // -1 is the code of a plain cancel or close; 0 would stand for the window's own exit request
    // or a finished apply.
    EXPECT_EQ(awaitExit(), -1);
    EXPECT_FALSE(control->buttonsEnabled());
    EXPECT_THAT(remoteCalls(), Not(Contains("setReturnStatus")));
    EXPECT_FALSE(server->returnStatus().successful);
}

TEST_F(Closing, UnsavedChangesAskFirst)
{
    editImage();
    control->cancel();
    auto popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->settingsKey(), "showWarnOnQuitPopup");
    // The order of the texts gives the numbers used with answerPopup(): 0 closes without saving, 1
    // goes back to the image.
    EXPECT_EQ(testsupport::buttonTexts(*popup), (QStringList{"Close without saving", "Cancel"}));
    EXPECT_EQ(popup->text(), "If you close the application all changes will be lost. Do you want to continue?");
    testsupport::answerPopup(1);
    settle();
    EXPECT_TRUE(exits->isEmpty());
    EXPECT_TRUE(control->buttonsEnabled());

    // Asks again, which shows that the first refusal left the control ready for another close.
    control->cancel();
    popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    testsupport::answerPopup(0);
    EXPECT_EQ(awaitExit(), -1);
}

TEST_F(Closing, CancelInThePopupWithdrawsTheExitRequest)
{
    editImage();
    control->requestApplicationExit();
    auto popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    // "Cancel" withdraws the request: a later close is a plain close.
    testsupport::answerPopup(1);
    // Ends with -1 below. Had the withdrawn request still counted, the code would be 0, as in the
    // next test.
    control->close();
    popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    testsupport::answerPopup(0);
    EXPECT_EQ(awaitExit(), -1);
}

TEST_F(Closing, CloseAfterTheWindowsExitRequestEndsWithZero)
{
    editImage();
    control->requestApplicationExit();
    ASSERT_TRUE(testsupport::shownPopup());
    // The popup of the exit request is still unanswered here, so the request stands, and
    // confirming after this close() ends with 0 instead of -1.
    control->close();
    auto popup = testsupport::shownPopup();
    ASSERT_TRUE(popup);
    testsupport::answerPopup(0);
    EXPECT_EQ(awaitExit(), 0);
}

TEST_F(Closing, ExitRequestWhileLoadingWaitsForIdle)
{
    imageUi->idle = false;
    control->requestApplicationExit();
    settle();
    EXPECT_TRUE(exits->isEmpty());
    imageUi->idle = true;
    // Setting the flag tells nobody; the signal is what makes the control look at it again.
    Q_EMIT imageUi->cancelableStateChanged();
    EXPECT_EQ(awaitExit(), 0);
}

TEST_F(Closing, CloseDuringAnApplyWaitsForIt)
{
    // Holding the render makes sure that the apply is still under way when close() arrives.
    plugin->engine->holdRender();
    control->apply();
    control->close();
    settle();
    EXPECT_TRUE(exits->isEmpty());
    plugin->engine->releaseRender();
    // The code is that of the finished apply, not the -1 of a close, and the count below shows
    // that the close adds no exit of its own.
    EXPECT_EQ(awaitExit(), 0);
    settle();
    EXPECT_EQ(exits->count(), 1);
    EXPECT_TRUE(server->returnStatus().successful);
    EXPECT_THAT(journal.events(), Contains("saveForPhotoshop"));
}

// Needs another application and another host than Closing and starts no server: this host learns
// of the outcome from a file.
class LightroomClosing : public HostControlTest {};

TEST_F(LightroomClosing, CancelledMergeTellsTheHostThereIsNoResult)
{
    configureApplication(ApplicationConfiguration::HDRLumo);
    useHost(HostInfo::Lightroom, QStringLiteral("Lightroom"));
    const auto folder = root().path() / "lr-cancel";
    std::filesystem::create_directories(folder);
    testsupport::writeBytes(folder / "in.tif", "x");
    const auto config = folder / "run.xml";
    // A minimal configuration: one input image, the output folder and the results file. The last
    // key matters here, because it names the file that the cancel has to write.
    testsupport::writeBytes(config, "<configuration><group name=\"general\">"
                                    "<key name=\"input-images\" type=\"string_array\"><string value=\""
                                        + (folder / "in.tif").string()
                                        + "\"/></key>"
                                          "<key name=\"output-path\" type=\"string\" value=\""
                                        + folder.string()
                                        + "\"/>"
                                          "<key name=\"run-results-file\" type=\"string\" value=\""
                                        + (folder / "results.txt").string() + "\"/></group></configuration>");
    QList<QUrl> inputs;
    // Without a configuration that was read, the cancel would have no results file to write to, so
    // the test stops here.
    ASSERT_TRUE(control->readHdrLightroomConfig(QString::fromStdString(config.string()), inputs));
    control->onImageLoaded();
    control->cancel();
    EXPECT_EQ(awaitExit(), -1);
    // Compares the whole content, so even a line break at the end would fail.
    EXPECT_EQ(testsupport::readBytes(folder / "results.txt"), "result=cancel");
}

} // namespace
} // namespace hostcontrol_test
