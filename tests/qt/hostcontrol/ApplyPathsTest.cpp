// Every way an apply ends: what the host's server saw, in which order, the
// return status and the exit code.
#include "HostControlFixture.h"

#include "ValueToJson.h"
#include "history/HistoryCommands.h"

#include <gmock/gmock.h>
#include <hostutils/ApplicationEnd.h>

#include <QThread>

namespace hostcontrol_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Contains;

// The path given to the host description and the one expected back in savedForHostPath are this
// same value. The fake container only notes the path, so no such file has to exist.
const QString kHostFile = QStringLiteral("/tmp/host.raw");

// A host plug-in reads an end with 0 or -1 as its person's own (Cancel, a
// close): an apply that failed ends otherwise, so that the person is told.
bool endsAsAFailure(std::optional<int> exitCode)
{
    // An empty optional, which awaitExit() returns when no exit came in time, does not count as a
    // failure here: the run has to have ended. The mask reduces the code to eight bits before it
    // is judged, so -1 is looked up as 255.
    return exitCode && !vel::photoshop::endedByItsPerson(*exitCode & 0xff);
}

// Selects a Photoshop host in the constructor but opens no connection. Each test calls start()
// itself, after the choices that have to be in place earlier, such as the layer index or the
// smart-object setting.
class HostApply : public HostControlTest {
protected:
    HostApply()
    {
        // The model's default is 0, so a 40 among the parameters sent to the host can only come
        // from this edit.
        corrections->findCorrectionModel("Strength")->setFloatData(0, 40);
        useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"), kHostFile);
    }
    // Connects first and then reports the image as loaded, because the buttons of a host run stay
    // disabled until onImageLoaded().
    void start(const rpc::PluginRunOptions& options = {}, bool automationSupported = true)
    {
        startHostRun(options, automationSupported);
        control->onImageLoaded();
    }
    // The remote calls made by the time the result was written.
    std::vector<std::string> callsAtSave;
    // FakeContainer calls the hook inside its save, before it returns a result, so the copy holds
    // just the calls answered up to that moment. It has to be set before apply(), and it takes the
    // container's one hook, replacing whatever was there.
    void recordCallsAtSave(FakeContainer& container)
    {
        container.onSave = [this] { callsAtSave = server->testAnsweredCalls(); };
    }
};

TEST_F(HostApply, HostDocumentIsWrittenBeforeTheSuccessIsReported)
{
    start();
    recordCallsAtSave(*plugin->engine->container);
    control->apply();
    EXPECT_EQ(awaitExit(), 0);

    // ElementsAre wants exactly these calls in this order, so an additional or repeated call fails
    // the test as well as a missing one.
    EXPECT_THAT(remoteCalls(), ElementsAre("setFilterParameters", "setLayerOption", "getRunOptions",
                                           "getColorProfileInfo", "setReturnStatus"));
    // The final list shows that the status came last among the calls, but not how it lies relative
    // to the file. The copy taken during the save closes that gap.
    EXPECT_THAT(callsAtSave, Not(Contains("setReturnStatus")));
    // The prefix is the name given to the FakeEngine, so a render by the wrong engine would show
    // up as merge.render.
    EXPECT_THAT(journal.events(), ElementsAre("engine.render", "engine.stop", "saveForPhotoshop"));
    EXPECT_EQ(exportedEvents(), 1);
    EXPECT_TRUE(statisticsFinished());
    EXPECT_EQ(plugin->engine->container->savedForHostPath, kHostFile.toStdString());
    const auto status = server->returnStatus();
    EXPECT_TRUE(status.successful);
    EXPECT_FALSE(status.brushMode);
    // Only the colour-filter application names what it applied.
    EXPECT_EQ(server->getFilterName(), "");
    const vel::Json parameters = vel::Json::parse(server->getFilterParameters());
    EXPECT_EQ(parameters.value("Strength", vel::Json()), 40);
    // TestActive is the activateKey of the model built in the fixture, and it travels beside the
    // corrections.
    EXPECT_EQ(parameters.value("TestActive", vel::Json()), true);
    const auto options = server->getApplyOptions();
    EXPECT_EQ(options.layerMode, HostApplicationControl::SEPARATE_LAYER);
    EXPECT_FALSE(options.useSmartObject);
    // Keeps the event loop turning after the first exit, so that a second request still in the
    // queue would be counted below.
    settle();
    EXPECT_EQ(exits->count(), 1);
}

TEST_F(HostApply, TheColourFilterApplicationNamesThePresetItApplied)
{
    // Replaces the configuration that the fixture's constructor chose. It is shared by the whole
    // process, and the next fixture sets it back.
    configureApplication(ApplicationConfiguration::ColorLumo);
    history->pushOriginalImageCommand(corrections);
    // Taken while Strength is still 40. The command below then gets both states, 70 as the new one
    // and 40 as the one before it.
    const Orv::Dictionary before = corrections->getCurrentCorrections();
    corrections->findCorrectionModel("Strength")->setFloatData(0, 70);
    history->pushCommand(new ui::history::PresetCommand("Warm", {}, corrections->getCurrentCorrections(), before,
                                                        corrections, history.get()));
    start();
    control->apply();
    EXPECT_EQ(awaitExit(), 0);
    // The first part is the name in the history command; the part in brackets equals
    // appDisplayName() of the test configuration, not its short name "Test".
    EXPECT_EQ(server->getFilterName(), "Warm (Test App)");
    EXPECT_EQ(vel::Json::parse(server->getFilterParameters()).value("Strength", vel::Json()), 70);
}

TEST_F(HostApply, BrushAsksTheHostToPaintTheResultIn)
{
    start();
    // Takes the place of apply() and ends in the same way, with success and 0. The difference the
    // host sees is brushMode, which a plain apply leaves false.
    control->brush();
    EXPECT_EQ(awaitExit(), 0);
    EXPECT_TRUE(server->returnStatus().brushMode);
    EXPECT_TRUE(server->returnStatus().successful);
}

// One way to spoil an apply. The arrange function gets the running fixture after start() and
// before apply(), so it can change the fake container or take the server away while the control is
// already connected.
struct FailureCase {
    const char* name;
    std::function<void(HostApply&)> arrange;
};

class HostApplyFailure : public HostApply, public ::testing::WithParamInterface<FailureCase> {};

// A result the host cannot take is never reported as a success.
TEST_P(HostApplyFailure, EndsTheRunWithoutSuccess)
{
    start();
    GetParam().arrange(*this);
    control->apply();
    EXPECT_PRED1(endsAsAFailure, awaitExit());
    // Two of the cases destroy the server. Nobody is left to ask for a status then, and the exit
    // code alone has to tell of the failure.
    if (server) {
        EXPECT_FALSE(server->returnStatus().successful);
    }
    settle();
    EXPECT_EQ(exits->count(), 1);
}

// GoogleTest builds the test names from the name field, so a new case needs a unique one made of
// letters and digits. In HostGoneWhileWriting the save itself still succeeds; it is the report
// after it that no longer reaches a host.
INSTANTIATE_TEST_SUITE_P(
    Paths, HostApplyFailure,
    ::testing::Values(
        FailureCase{"ResultNotWritten", [](HostApply& t) { t.plugin->engine->container->saveSucceeds = false; }},
        FailureCase{"HostGoneWhileWriting",
                    [](HostApply& t) { t.plugin->engine->container->onSave = [&t] { t.server.reset(); }; }},
        FailureCase{"HostGoneBeforeApply", [](HostApply& t) { t.server.reset(); }},
        FailureCase{"WriterThrows",
                    [](HostApply& t) {
                        // Leaves the fake's save by an exception, after the journal entry was
                        // made. The apply has to turn that into a failing exit code just as it
                        // does a false return.
                        t.plugin->engine->container->onSave = [] { throw std::runtime_error("disk gone"); };
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostApply, FailedRenderWritesNothing)
{
    start();
    // The engine keeps the progress object without completing it, so the time limit of 200 ms set
    // below is what ends this apply. The fixture's destructor releases the render.
    plugin->engine->holdRender();
    HostApplicationControl::TimeLimits limits;
    limits.resultRender = std::chrono::milliseconds(200);
    control->setTimeLimits(limits);
    control->apply();
    EXPECT_PRED1(endsAsAFailure, awaitExit());
    // The host gets no status here at all, not even an unsuccessful one.
    EXPECT_THAT(remoteCalls(), Not(Contains("setReturnStatus")));
    EXPECT_THAT(journal.events(), Not(Contains("saveForPhotoshop")));
}

TEST_F(HostApply, NoNewLayerShowsTheNoticeAndExitsWhenItCloses)
{
    // The layer choice stays at index 0, a separate layer, which is what a host without automation
    // cannot be asked for.
    start({}, /*automationSupported=*/false);
    control->apply();
    ui::velControls::PopupContent* notice = nullptr;
    // The apply runs on while the test looks for the popup: up to 1000 tries with 5 ms between
    // them, so at least 5 s pass before it gives up.
    for (int i = 0; i < 1000 && !notice; ++i) {
        notice = testsupport::shownPopup();
        QThread::msleep(5);
    }
    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->settingsKey(), "showNoNewLayerPopup");
    EXPECT_EQ(notice->title(), "Vel Zuradezudi Warning");
    // The product's name, not its executable's.
    EXPECT_TRUE(notice->text().startsWith("Test was not able to apply")) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains("If you would like to apply Test to a separate layer"));
    EXPECT_TRUE(notice->text().contains("supports the Vel Zuradezudi 7 Palette"));
    // The apply does its work on another thread, but the notice must belong to the GUI thread,
    // where it is shown and answered.
    EXPECT_EQ(notice->thread(), QThread::currentThread());
    // Success is already reported and the window already hidden while the notice is open. What
    // waits for the answer is the exit, as the empty spy after settle() shows.
    EXPECT_TRUE(server->returnStatus().successful);
    EXPECT_FALSE(control->appWindowVisible());
    settle();
    EXPECT_TRUE(exits->isEmpty());

    testsupport::answerPopup(0);
    EXPECT_EQ(awaitExit(), 0);
    EXPECT_TRUE(statisticsFinished());
}

TEST_F(HostApply, CurrentLayerNeedsNoNotice)
{
    // Row 1 of the layer model is CURRENT_LAYER. Automation is missing just as in the test before,
    // so the layer choice alone decides whether the notice appears.
    control->controller()->setCurrentIndex(1);
    start({}, /*automationSupported=*/false);
    control->apply();
    EXPECT_EQ(awaitExit(), 0);
    EXPECT_EQ(server->getApplyOptions().layerMode, HostApplicationControl::CURRENT_LAYER);
    EXPECT_FALSE(testsupport::shownPopup());
}

TEST_F(HostApply, PaletteShortcutReportsWithoutWriting)
{
    rpc::PluginRunOptions options;
    options.paletteAvailable = true;
    start(options);
    control->apply();
    EXPECT_EQ(awaitExit(), 0);
    // Compared with an ordinary apply, the run options are asked for a second time, and the status
    // follows directly.
    EXPECT_THAT(remoteCalls(), ElementsAre("setFilterParameters", "setLayerOption", "getRunOptions",
                                           "getColorProfileInfo", "getRunOptions", "setReturnStatus"));
    EXPECT_TRUE(server->returnStatus().successful);
    // No render, no engine stop and no save, yet the run still counts as one export and ends its
    // statistics session.
    EXPECT_TRUE(journal.events().empty());
    EXPECT_EQ(exportedEvents(), 1);
    EXPECT_TRUE(statisticsFinished());
}

TEST_F(HostApply, MergedResultAsSmartObjectCarriesItsSize)
{
    control->setHdrSource(0);
    // Has to come before the next call, since the smart-object choice is ignored while it is
    // unavailable.
    control->setUsePSSmartObjectAvailable(true);
    control->setUsePSSmartObject(true);
    ASSERT_TRUE(testsupport::shownPopup()); // the smart-filter warning
    testsupport::answerPopup(0);
    start();
    control->apply();
    EXPECT_EQ(awaitExit(), 0);
    // setLayerOption appears twice: once before the result exists and once after the save, when
    // the size of the result can be added.
    EXPECT_THAT(remoteCalls(), ElementsAre("setFilterParameters", "setLayerOption", "getRunOptions",
                                           "getColorProfileInfo", "setLayerOption", "setReturnStatus"));
    // There is no merge.render entry: the merge engine's result is written as it stands.
    EXPECT_THAT(journal.events(), ElementsAre("saveForPhotoshop"));
    EXPECT_EQ(exportedEvents(), 1);
    EXPECT_TRUE(statisticsFinished());
    EXPECT_EQ(plugin->mergeEngine->container->savedForHostPath, kHostFile.toStdString());
    const auto options = server->getApplyOptions();
    EXPECT_TRUE(options.useSmartObject);
    // 123 by 45 is the size of the pixel data that FakeContainer returns for the result, not the
    // 100 by 80 that startHostRun() announces as the host's image.
    EXPECT_EQ(options.width, 123);
    EXPECT_EQ(options.height, 45);
}

TEST_F(HostApply, MergedResultAsSmartObjectWhoseSizeTheHostRefusesIsNoSuccess)
{
    control->setHdrSource(0);
    control->setUsePSSmartObjectAvailable(true);
    control->setUsePSSmartObject(true);
    ASSERT_TRUE(testsupport::shownPopup()); // the smart-filter warning
    testsupport::answerPopup(0);
    start();
    // Armed from inside the save, when the first setLayerOption has already been answered. The
    // failure therefore meets the second one, which carries the size; armed before apply() it
    // would meet the first.
    plugin->mergeEngine->container->onSave = [this] { server->testFailNext("setLayerOption"); };
    control->apply();
    EXPECT_PRED1(endsAsAFailure, awaitExit());
    EXPECT_FALSE(server->returnStatus().successful);
    // The first setLayerOption carried no size, so the width stays 0 when the second is refused.
    EXPECT_EQ(server->getApplyOptions().width, 0);
}

TEST_F(HostApply, MergedResultAsNewImageIsSavedAsAFile)
{
    control->setHdrSource(2);
    start();
    control->brush();
    EXPECT_EQ(awaitExit(), 0);
    // With source 2 the result goes through saveImage() like a standalone file, although the run
    // has a host and a host file.
    EXPECT_THAT(journal.events(), Contains("saveImage"));
    EXPECT_THAT(journal.events(), Not(Contains("saveForPhotoshop")));
    // A new image is never painted in.
    EXPECT_FALSE(server->returnStatus().brushMode);
    EXPECT_TRUE(server->returnStatus().successful);
}

// Keeps the Standalone host of the fixture's constructor and starts no server, so these tests
// judge by the journal, the container and the exit code.
class StandaloneApply : public HostControlTest {};

TEST_F(StandaloneApply, OneFileIsRenderedAndWritten)
{
    const QString file = QString::fromStdString((root().path() / "photo.tif").string());
    imageUi->current = QUrl::fromLocalFile(file);
    // One file in the navigator leads to a render and saveImage(); with several files the journal
    // shows saveAll instead.
    imageUi->navigator.setFiles({imageUi->current});
    // Lives in the global settings and so outlasts this test. The fixture's constructor removes
    // the key again before the next one.
    ui::common::globalSettings().setValue("nonDestructiveWorkflow", true);
    control->onImageLoaded();
    control->apply();
    EXPECT_EQ(awaitExit(), 0);
    const auto& container = *plugin->engine->container;
    EXPECT_EQ(container.savedPath, file.toStdWString());
    EXPECT_TRUE(container.savedNonDestructive);
    EXPECT_EQ(container.savedTypeName, "Quell");
    // The fixture sets 77 on the image options, so this value shows that the options reach the
    // writer.
    EXPECT_EQ(container.savedJpegQuality, 77u);
    EXPECT_THAT(journal.events(), ElementsAre("engine.render", "engine.stop", "saveImage"));
    EXPECT_EQ(exportedEvents(), 1);
    EXPECT_TRUE(statisticsFinished());
}

TEST_F(StandaloneApply, AFileThatCannotBeWrittenIsNoSuccess)
{
    imageUi->current = QUrl::fromLocalFile(QString::fromStdString((root().path() / "photo.jpg").string()));
    plugin->engine->container->saveSucceeds = false;
    control->onImageLoaded();
    control->apply();
    EXPECT_PRED1(endsAsAFailure, awaitExit());
}

TEST_F(StandaloneApply, SeveralFilesAreSavedTogether)
{
    imageUi->navigator.setFiles({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl::fromLocalFile("/tmp/b.jpg"),
                                 QUrl::fromLocalFile("/tmp/c.jpg")});
    control->onImageLoaded();
    control->apply();
    // Plays the image UI at work: going busy must not end the run. The exit is due after
    // imagesSaved() has been emitted and the UI is idle again, in that order.
    imageUi->idle = false;
    Q_EMIT imageUi->cancelableStateChanged();
    settle();
    EXPECT_THAT(journal.events(), ElementsAre("saveAll"));
    EXPECT_TRUE(exits->isEmpty());
    Q_EMIT imageUi->imagesSaved();
    imageUi->idle = true;
    Q_EMIT imageUi->cancelableStateChanged();
    EXPECT_EQ(awaitExit(), 0);
    settle();
    EXPECT_EQ(exits->count(), 1);
}

TEST_F(StandaloneApply, SeveralFilesThatCannotBeSavedAreNoSuccess)
{
    imageUi->navigator.setFiles({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl::fromLocalFile("/tmp/b.jpg")});
    control->onImageLoaded();
    control->apply();
    imageUi->idle = false;
    Q_EMIT imageUi->cancelableStateChanged();
    // Idle again, but imagesSaved() was not emitted in between. Becoming idle is therefore no
    // proof that the files were written.
    imageUi->idle = true;
    Q_EMIT imageUi->cancelableStateChanged();
    EXPECT_PRED1(endsAsAFailure, awaitExit());
    settle();
    EXPECT_EQ(exits->count(), 1);
}

TEST_F(StandaloneApply, SeveralFilesThatAreNeverReportedSavedAreNoSuccess)
{
    HostApplicationControl::TimeLimits limits;
    // The image UI stays silent in this test, neither busy nor done, so this limit is what ends
    // the wait.
    limits.saveAll = std::chrono::milliseconds(200);
    control->setTimeLimits(limits);
    imageUi->navigator.setFiles({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl::fromLocalFile("/tmp/b.jpg")});
    control->onImageLoaded();
    control->apply();
    EXPECT_PRED1(endsAsAFailure, awaitExit());
    // A late report changes nothing.
    Q_EMIT imageUi->imagesSaved();
    settle();
    EXPECT_EQ(exits->count(), 1);
}

TEST_F(StandaloneApply, OnlyTheFirstApplyCountsAndProgressDoesNotBlockAHiddenApply)
{
    imageUi->current = QUrl::fromLocalFile("/tmp/a.jpg");
    control->onImageLoaded();
    // While the popup is visible, brush() and cancel() below do nothing: no journal entry and no
    // exit.
    progressPopup->setVisible(true);
    control->brush();
    control->cancel();
    settle();
    EXPECT_THAT(journal.events(), IsEmpty());
    EXPECT_TRUE(exits->isEmpty());

    // Without UI the progress popup does not count as busy, so this apply goes ahead although the
    // popup is still visible.
    control->apply(/*showUI=*/false, /*async=*/false);
    // The synchronous apply has finished its worker when it returns.
    EXPECT_THAT(journal.events(), Contains("saveImage"));
    // The run is already decided, so this call must add neither a render nor an exit, as the two
    // counts below check.
    control->apply(false, false);
    EXPECT_EQ(awaitExit(), 0);
    settle();
    EXPECT_EQ(exits->count(), 1);
    const auto events = journal.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string("engine.render")), 1);
}

} // namespace
} // namespace hostcontrol_test
