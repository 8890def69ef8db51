/*
 * Builds a working HostApplicationControl for each test, on fake engines and containers, with its
 * settings and services under one test root, and drives it until it asks to exit. The fakes note
 * what they are asked to do in one shared Journal, a PluginServer notes the remote calls, and a
 * signal spy collects the exit requests. A host run calls useHost() and startHostRun() before it
 * applies; afterwards awaitExit() or settle() turns the event loop, on which the control's
 * announcements depend. The application configuration and the global settings outlive a test, so
 * the constructor resets what it relies on.
 */
#include "HostControlFixture.h"

#include "history/HistoryCommandBase.h"

#include "ServicesEnvironment.h"

#include <rpc/PeerSecret.h>
#include <testsupport/TestRoot.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QUuid>
#include <cstdlib>

namespace hostcontrol_test {

namespace {

// Built before main, so that no store of the tests lies in the real home.
testsupport::TestRoot g_root;

// An upper bound, spent in full only when no exit comes: awaitExit() returns at the first one.
constexpr int kExitWaitMs = 20000;

class TestConfig final : public ApplicationConfiguration::IConfig {
public:
    // Writes the files that the path getters name, so they exist before the configuration is
    // handed out. A second configuration in the same process writes the same content to the same
    // places.
    explicit TestConfig(ApplicationConfiguration::ApplicationType type) : m_type(type)
    {
        testsupport::writeBytes(folder() / "model.json", R"({"dynamicFilterKey":"TestFilter"})");
        testsupport::writeBytes(folder() / "history.json", R"({"categories":[]})");
        testsupport::writeBytes(folder() / "merge.json", R"({"merge":{}})");
    }
    ApplicationConfiguration::ApplicationType type() const override { return m_type; }
    QString appId() const override { return QStringLiteral("testapp"); }
    QString appDisplayName() const override { return QStringLiteral("Test App"); }
    QString appShortName() const override { return QStringLiteral("Test"); }
    QVersionNumber productVersion() const override { return QVersionNumber(7, 0, 4); }
    QString correctionModelPath() const override { return path("model.json"); }
    QString logoIcon() const override { return {}; }
    QString splashBackground() const override { return {}; }
    QString rightPanelURI() const override { return {}; }
    QString leftPanelURI() const override { return {}; }
    QString historyCategoriesPath() const override { return path("history.json"); }
    QString hdrMergeConfigPath() const override { return path("merge.json"); }
    // Returns a reference, so the empty map has to be static to outlive the call.
    const std::map<int, QString>& legacyProductNames() const override
    {
        static const std::map<int, QString> none;
        return none;
    }

private:
    static std::filesystem::path folder() { return g_root.path() / "config"; }
    static QString path(const char* name) { return QString::fromStdString((folder() / name).string()); }
    ApplicationConfiguration::ApplicationType m_type;
};

} // namespace

testsupport::TestRoot& root()
{
    return g_root;
}

// Locked because an apply calls the fakes from its worker while the test reads on the GUI thread.
void Journal::add(std::string event)
{
    std::lock_guard lock(mutex);
    m_events.push_back(std::move(event));
}

// Returns a copy made under the lock, so a matcher works on a fixed list even if an apply is still
// adding to it.
std::vector<std::string> Journal::events() const
{
    std::lock_guard lock(mutex);
    return m_events;
}

std::shared_ptr<Orv::PixelData> FakeContainer::getPixelData(logic::ImageType type)
{
    if (type != logic::ImageType::Result)
        throw std::out_of_range("no such pixel data");
    // The odd size is deliberate test data: 123 by 45 is what the smart-object test expects to
    // find in the apply options.
    return std::make_shared<Orv::PixelData>(Orv::kSampleTypeUInt8, Orv::kSampleLayoutGray, 123, 45, "result");
}

bool FakeContainer::saveImage(const std::wstring& path, Orv::Dictionary, const SaveOptions& options,
                              Orv::Progress*, bool nonDestructive, const std::string& applicationTypeName, bool)
{
    journal.add("saveImage");
    savedPath = path;
    savedNonDestructive = nonDestructive;
    savedTypeName = applicationTypeName;
    savedJpegQuality = options.jpegQuality;
    // Runs after the call is recorded and before saveSucceeds is read. A hook can thus look at the
    // state during the write, change the outcome, or throw and still leave the journal entry
    // behind.
    if (onSave)
        onSave();
    return saveSucceeds;
}

bool FakeContainer::saveForPhotoshop(const std::string& path)
{
    journal.add("saveForPhotoshop");
    savedForHostPath = path;
    if (onSave)
        onSave();
    return saveSucceeds;
}

// The engine and its container get the same journal, which puts renders and saves into one common
// order.
FakeEngine::FakeEngine(Journal& journal, std::string name)
    : journal(journal), name(std::move(name)), container(std::make_shared<FakeContainer>(journal))
{
}

void FakeEngine::prepareResultImage(std::shared_ptr<Orv::Progress> progress, const Orv::Dictionary& parameters,
                                    std::int32_t)
{
    journal.add(name + ".render");
    renderedParameters = parameters;
    {
        std::lock_guard lock(mutex);
        // The progress is kept without being completed, so whoever waits for this render goes on
        // waiting until releaseRender() or a time limit.
        if (held) {
            pending = std::move(progress);
            return;
        }
    }
    // Called after the lock is gone, so that code woken by it can enter the engine again.
    progress->Complete();
}

// Also lets later renders complete at once. The progress is moved out under the lock, so a second
// call, such as the one in the fixture's destructor, finds nothing and does no harm.
void FakeEngine::releaseRender()
{
    std::shared_ptr<Orv::Progress> progress;
    {
        std::lock_guard lock(mutex);
        held = false;
        progress = std::move(pending);
    }
    if (progress)
        progress->Complete();
}

void configureApplication(ApplicationConfiguration::ApplicationType type)
{
    ApplicationConfiguration::instance().init(std::make_shared<TestConfig>(type));
}

// Sets the process-wide configuration and host first and builds the control last, once its parts
// exist. Tests may still change the host or the application afterwards.
HostControlTest::HostControlTest()
{
    configureApplication(ApplicationConfiguration::Quell);
    useHost(HostInfo::Standalone, QStringLiteral("Standalone"));
    for (const char* key : {"nonDestructiveWorkflow", "enableStacking", "enableReimporting"})
        ui::common::globalSettings().remove(QString::fromLatin1(key));
    testsupport::closeAllPopups();
    // A new name for each fixture, so that no setting of one test is found by the next.
    const auto file = g_root.path() / ("store-" + QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".ini");
    store = std::make_unique<QSettings>(QString::fromStdString(file.string()), QSettings::IniFormat);
    settings = std::make_unique<ui::settings::Settings>(*store, QStringLiteral("Test App"));
    imageOptions = std::make_unique<ui::image::ImageOptions>(*settings);
    imageOptions->setJpegQualityPercentValue(77);
    // Comes before the event sender is made, so that its events go to the local statistics server.
    services_test::useLoopbackServices(g_root, statisticsServer.authority());
    statistics = std::make_shared<ui::common::MixpanelEventSender>(*settings, "en", false);

    services = std::make_unique<corrections_test::ControllerServices>(
        file.parent_path() / ("services-" + QUuid::createUuid().toString(QUuid::Id128).toStdString()),
        std::make_shared<corrections_test::OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine>>(parts));
    services->history = history;
    // One correction whose UI and engine ranges are both 0 to 100, so a value passes unscaled: 40
    // set by a test is 40 in the parameters.
    corrections = services->makeController(QJsonDocument::fromJson(
        R"({"activateKey": ["TestActive"], "Corrections": {"Strength": {"internalModel": true, "parameters": [
            {"name": "Strength", "uiname": "Strength", "UIValueRange": [0, 100], "engineValueRange": [0, 100],
             "defaultValue": 0}]}}})"));
    plugin->engine = std::make_shared<FakeEngine>(journal, "engine");
    plugin->mergeEngine = std::make_shared<FakeEngine>(journal, "merge");
    control = std::make_unique<HostApplicationControl>(plugin, progressPopup, corrections, statistics, imageUi,
                                                       history, *settings, imageOptions.get());
    // Attached before the test body runs, so no exit request can be missed.
    exits = std::make_unique<QSignalSpy>(control.get(), &HostApplicationControl::applicationExitRequested);
}

HostControlTest::~HostControlTest()
{
    // A test may end with its render still held; an apply waiting for it must be let go before the
    // control is destroyed.
    if (plugin->engine)
        plugin->engine->releaseRender();
    // Popups left open are answered while the control they call back still exists.
    testsupport::closeAllPopups();
    // Users go before what they use: the spy watches the control, and the control was built with
    // the corrections and the statistics.
    exits.reset();
    control.reset();
    corrections.reset();
    statistics.reset();
}

// Replaces the host as a whole, so a test can call it again to change the host under an existing
// control.
void HostControlTest::useHost(HostInfo::HostType type, const QString& name, const QString& currentFile)
{
    HostInfo host(name, name, type, false);
    host.setCurrentFilePath(currentFile);
    ApplicationConfiguration::instance().resetHost(host);
}

void HostControlTest::startHostRun(const rpc::PluginRunOptions& options, bool automationSupported, bool smartLayer)
{
    server = std::make_unique<rpc::PluginServer>();
    // ASSERT leaves only this function. The test that called it runs on, with the failure
    // recorded.
    ASSERT_GT(server->getPort(), 0);
    server->setImageInfo("/tmp/host.raw", 100, 80, 8, "Doc.psd", "/docs/Doc.psd", std::nullopt, 72, "", false);
    server->setColorProfileInfo("");
    server->setRunOptions(options, automationSupported, smartLayer);
    // Set ahead of connecting, since the call below passes the address and no secret.
    root().setEnv(rpc::kPeerSecretEnvironmentVariable, server->peerSecret());
    control->connectToPhotoshop("[::1]:" + std::to_string(server->getPort()));
}

// Turns the event loop until the first exit request and returns its code, or nothing after
// kExitWaitMs. Later requests do not change the result; tests count them through the spy.
std::optional<int> HostControlTest::awaitExit()
{
    QElapsedTimer timer;
    timer.start();
    while (exits->isEmpty() && timer.elapsed() < kExitWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    if (exits->isEmpty())
        return std::nullopt;
    return exits->first().at(0).toInt();
}

// Spends the full 100 ms even when nothing happens, because tests use it to show that something
// does not come, such as a second exit.
void HostControlTest::settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Tests may destroy the server to play a host that is gone; the list is empty then.
std::vector<std::string> HostControlTest::remoteCalls() const
{
    return server ? server->testAnsweredCalls() : std::vector<std::string>{};
}

// Pushes a history command, which is what makes the control treat the image as changed and ask
// before closing. The corrections themselves stay as they are.
void HostControlTest::editImage()
{
    Orv::Dictionary edited;
    edited.SetValueForKey("Exposure", Orv::Value(0.5));
    history->pushCommand(new ui::history::HistoryCommandBase(ui::history::HistoryCommandController::FILTER_PARAM,
                                                             history.get(), {}, edited, {}, {}, {}, false));
}

} // namespace hostcontrol_test

namespace hostcontrol_test {

int HostControlTest::exportedEvents() const
{
    int count = 0;
    // Adds 1 for each request that contains the event, so a request carrying it twice would count
    // once.
    for (const auto& request : statisticsServer.requests())
        count += services_test::trackedJson(request).find(R"("event":"Image exported")") != std::string::npos;
    return count;
}

// Finds out whether the run ended its statistics session by ending it once more: if that was done
// already, no further request arrives. The question sends something itself when the answer is no,
// so it belongs after the exit and after exportedEvents().
bool HostControlTest::statisticsFinished()
{
    const auto before = statisticsServer.requests().size();
    statistics->sendSessionEndedMixpanelEvent(0);
    // Sends what is queued, if anything is.
    statistics->finishSending();
    return statisticsServer.requests().size() == before;
}

} // namespace hostcontrol_test
