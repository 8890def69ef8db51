// The HDR application over the common start-up, with a root view that the
// test names in VZ_STARTUP_TEST_VIEW ("ExitingView", "CrashingView",
// "WaitingView"). Before the view loads, the configured host changes to each
// "name:type" of VZ_STARTUP_TEST_HOSTS (separated by ";"), as the host
// handling would; with VZ_STARTUP_TEST_ENGINE=failsLate the correction
// engine initialises as a processing engine does it and fails once the
// framework is ready.
#include <HdrConfig.h>
#include <HdrUiController.h>
#include <startup/StartApp.h>

#include <common/ApplicationConfiguration.h>
#include <hostDetector/HostInfo.h>
#include <orvengine/Engine.h>
#include <orvengine/Testing.h>
#include <tasks/DispatchQueue.h>
#include <tasks/InitTask.h>

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>
#include <QUrl>
#include <future>
#include <memory>

namespace {

class TestViewController : public ui::HdrUiController {
public:
    TestViewController(QSettings& settings, const common::db::Controller& database, QUrl view)
        : HdrUiController(settings, database, std::make_shared<HdrUiControllerFactory>()), view(std::move(view))
    {
    }

    // Shows in the log where the controller's end falls in the teardown.
    ~TestViewController() override
    {
        qInfo().nospace() << "test controller destroyed, application "
                          << (QCoreApplication::instance() ? "alive" : "gone");
    }

    QUrl mainQmlUrl(const ui::CommandLineParser&, bool, QQmlApplicationEngine&) override
    {
        const QStringList hosts = qEnvironmentVariable("VZ_STARTUP_TEST_HOSTS").split(';', Qt::SkipEmptyParts);
        for (const QString& host : hosts) {
            const QString name = host.section(':', 0, 0);
            const auto type = static_cast<hostDetector::HostInfo::HostType>(host.section(':', 1).toInt());
            ui::common::ApplicationConfiguration::instance().resetHost(hostDetector::HostInfo(name, name, type, false));
        }
        if (qEnvironmentVariable("VZ_STARTUP_TEST_ENGINE") == QStringLiteral("failsLate"))
            initializeFailingEngine();
        return view;
    }

protected:
    // The hosts set above stand for the host handling: the command line's
    // correction of a Photoshop-type host without "host" would undo them.
    void processCmdLineArgs(const ui::CommandLineParser& commandLine, bool showUI) override
    {
        if (qEnvironmentVariable("VZ_STARTUP_TEST_HOSTS").isEmpty())
            HdrUiController::processCmdLineArgs(commandLine, showUI);
    }

private:
    void initializeFailingEngine()
    {
        using namespace vel::plugin::logic;
        Orv::testing::engine::FailNext("InitializeEngine");
        DispatchQueue queue;
        auto task = std::make_unique<InitTask>(std::make_shared<Orv::Engine::Configuration>(), services().uiContext);
        std::future<void> framework = task->getFrameworkFuture();
        queue.dispatch(std::move(task));
        framework.wait();
    } // the queue waits for the task, which has raised its failure by then

    QUrl view;
};

} // namespace

int main(int argc, char** argv)
{
    const QUrl view(QStringLiteral("qrc:/startupTest/%1.qml").arg(qEnvironmentVariable("VZ_STARTUP_TEST_VIEW")));
    const UiControllerFactoryFunction factory = [view](QSettings& settings, const common::db::Controller& database) {
        return std::unique_ptr<ui::UiController>(std::make_unique<TestViewController>(settings, database, view));
    };
    return startApp(argc, argv, hdr::makeConfig(), factory);
}
