// The HDR application over the common start-up, with a root view that the
// test names in VZ_STARTUP_TEST_VIEW ("ExitingView", "CrashingView").
#include <HdrConfig.h>
#include <HdrUiController.h>
#include <startup/StartApp.h>

#include <QCoreApplication>
#include <QDebug>
#include <QUrl>

namespace {

class TestViewController : public ui::HdrUiController {
public:
    TestViewController(QSettings& settings, const common::db::Controller& database, QUrl view)
        : HdrUiController(settings, database), view(std::move(view))
    {
    }

    // Shows in the log where the controller's end falls in the teardown.
    ~TestViewController() override
    {
        qInfo().nospace() << "test controller destroyed, application "
                          << (QCoreApplication::instance() ? "alive" : "gone");
    }

    QUrl mainQmlUrl(const ui::CommandLineParser&, bool, QQmlApplicationEngine&) override { return view; }

private:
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
