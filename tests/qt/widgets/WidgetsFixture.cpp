#include "WidgetsFixture.h"

#include "ControllerServices.h"
#include "image/ImageContainerUIController.h"

#include "controlPoint/PolygonGeometryController.h"

#include "corrections/VelCorrectionController.h"
#include "image/AsyncImageResponse.h"
#include "image/PixmapImageProvider.h"

#include <common/CommandLineParser.h>
#include <testsupport/Popups.h>
#include <testsupport/RunProgram.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QTest>
#include <QUuid>

#include <cstdint>

namespace widgets_test {

const QByteArray kWidgetImports = "import QtQuick\nimport QtQuick.Controls.Basic\nimport app\nimport velControls\n";

std::filesystem::path generatedPhoto(const std::filesystem::path& folder, const std::string& format,
                                     const std::string& size, const std::vector<std::string>& options)
{
    std::filesystem::create_directories(folder);
    std::vector<std::string> arguments{"--out", folder.string(), "--size", size, "--format", format, "--depth", "8"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const auto run = testsupport::runProgram(VZSAMPLES_PATH, arguments, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string suffix = format == "jpeg" ? ".jpg" : ".tif";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("sample-" + size) && entry.path().extension() == suffix)
            return entry.path();
    }
    ADD_FAILURE() << "no " << format << " photograph in " << folder;
    return {};
}

QString shownDialogAcceptText(QQuickWindow& window)
{
    QQuickItem* top = window.contentItem()->parentItem() ? window.contentItem()->parentItem() : window.contentItem();
    QQuickItem* buttons = testsupport::firstBelow(
        top, [](QQuickItem* below) { return below->inherits("QQuickDialogButtonBox") && below->isVisible(); });
    QQuickItem* accepting = testsupport::firstBelow(buttons, [](QQuickItem* below) {
        return below->inherits("QQuickAbstractButton") && below->property("text").toString() != QLatin1String("Cancel");
    });
    return accepting ? accepting->property("text").toString() : QString();
}

WidgetsFixture::WidgetsFixture(ui::common::ApplicationConfiguration::ApplicationType type,
                               std::shared_ptr<ui::UiController::UiControllerFactory> factory)
    : controllerFactory(std::move(factory))
{
    prepare(type);
}

WidgetsFixture::WidgetsFixture(ui::common::ApplicationConfiguration::ApplicationType type, ControllerMaker make)
    : controllerMaker(std::move(make))
{
    prepare(type);
}

void WidgetsFixture::prepare(ui::common::ApplicationConfiguration::ApplicationType type)
{
    corrections_test::configureApplication(corrections_test::applicationOf(type));
    const QString name = QUuid::createUuid().toString(QUuid::Id128);
    folder = testRoot().path() / ("widgets-" + name.toStdString());
    std::filesystem::create_directories(folder);
    store = std::make_unique<QSettings>(QString::fromStdString((folder / "settings.ini").string()),
                                        QSettings::IniFormat);
    // The shipped filter database in an installation folder of the test's
    // own, the user's database beside it, as an installed application has.
    const std::filesystem::path install = folder / "install";
    std::filesystem::create_directories(install);
    std::filesystem::copy_file(VZ_SEED_DATABASE, install / "data.db");
    start();
}

void WidgetsFixture::start()
{
    database = std::make_unique<common::db::Controller>(QString::fromStdString((folder / "db").string()),
                                                        QString::fromStdString((folder / "install").string()));
    if (controllerMaker)
        controller = controllerMaker(*store, *database);
    else
        controller = controllerFactory ? std::make_unique<ui::UiController>(*store, *database, controllerFactory)
                                       : std::make_unique<ui::UiController>(*store, *database);
    engine = std::make_unique<QQmlApplicationEngine>();
    ui::CommandLineParser commandLine(QCoreApplication::arguments());
    controller->init(commandLine, *engine);
    // A shown main window makes its view after its first frame. A scene of
    // the test's own comes after it, as the panels of a started application
    // do: the view's controllers (its histogram's among them) would
    // otherwise take over the engine's shared state from the scene's.
    for (QObject* root : engine->rootObjects())
        if (root->metaObject()->indexOfProperty("uiItem") >= 0 && root->property("visible").toBool())
            EXPECT_TRUE(QTest::qWaitFor([root] { return root->property("uiItem").value<QObject*>() != nullptr; },
                                        60000))
                << "the main window never made its view";
    // What the start-up may have queued for the user (a first-run notice)
    // would block the scenes' input.
    testsupport::closeAllPopups();
}

void WidgetsFixture::restart()
{
    stop();
    // The next run reads the settings file as it is stored.
    store->sync();
    store = storedSettings();
    start();
}

WidgetsFixture::~WidgetsFixture()
{
    stop();
    corrections_test::configureApplication(
        corrections_test::applicationOf(ui::common::ApplicationConfiguration::Tamber));
}

void WidgetsFixture::stop()
{
    window.reset();
    // An open still running posts its notice after the flush below otherwise.
    if (auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer")))
        EXPECT_TRUE(QTest::qWaitFor([images] { return images->isIdle(); }, 60000));
    controller->stopTasks();
    // A notice the test left open or still on its way from a worker thread
    // would outlive the controller; answered ones delete themselves later.
    QCoreApplication::sendPostedEvents();
    testsupport::closeAllPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The windows go first: the images they still wait for are cancelled and
    // deleted while the engine's image reader runs, not dropped with it.
    if (engine)
        qDeleteAll(engine->rootObjects());
    EXPECT_TRUE(QTest::qWaitFor([] { return ui::image::AsyncImageResponse::alive() == 0; }, 20000))
        << ui::image::AsyncImageResponse::alive() << " image responses left";
    database.reset();
    engine.reset();
    controller.reset();
}

std::unique_ptr<QObject> WidgetsFixture::create(const QByteArray& document)
{
    QQmlComponent component(engine.get());
    component.setData(document, QUrl(QStringLiteral("qrc:/widgets_test/Scene.qml")));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    return object;
}

QQuickWindow* WidgetsFixture::scene(const QByteArray& body, int width, int height)
{
    window = create(kWidgetImports + "import QtQuick.Window\nWindow { visible: true; color: \"#232323\"; width: " +
                    QByteArray::number(width) + "; height: " + QByteArray::number(height) + "\n" + body + "\n}\n");
    auto* shown = qobject_cast<QQuickWindow*>(window.get());
    if (shown) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        shown->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
    }
    return shown;
}

QQuickItem* WidgetsFixture::item(const QString& objectName) const
{
    auto* shown = qobject_cast<QQuickWindow*>(window.get());
    if (!shown)
        return nullptr;
    // Through the item tree: the controls' own parts (a background, a
    // handle) have no object parent to find them by.
    if (QQuickItem* found = findItem(shown->contentItem(), objectName))
        return found;
    return shown->findChild<QQuickItem*>(objectName);
}

std::unique_ptr<QSettings> WidgetsFixture::storedSettings() const
{
    store->sync();
    return std::make_unique<QSettings>(store->fileName(), QSettings::IniFormat);
}

QObject* WidgetsFixture::contextObject(const char* name) const
{
    return engine->rootContext()->contextProperty(QString::fromLatin1(name)).value<QObject*>();
}

} // namespace widgets_test

namespace widgets_test {

ui::controlPoint::PolygonGeometryController* WidgetsFixture::polygonController() const
{
    QObject* control = contextObject("FilterParametersControl");
    QObject* adjustments = control ? control->property("localAdjustmentsController").value<QObject*>() : nullptr;
    QObject* geometries = adjustments ? adjustments->property("geometries").value<QObject*>() : nullptr;
    return geometries ? geometries->property("controlPolygon").value<ui::controlPoint::PolygonGeometryController*>()
                      : nullptr;
}

namespace {

// The application controller keeps its corrections to itself; the fixture
// reads through it which render they asked for.
struct CorrectionsAccess : ui::UiController {
    using UiController::services;
};

} // namespace

bool WidgetsFixture::waitForFinalPicture(const std::function<void()>& start, int timeoutMs)
{
    const auto& corrections = (controller.get()->*&CorrectionsAccess::services)().corrections;
    auto* provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    if (!corrections || !provider)
        return false;
    // A new final render, and one asked for after the last change: a final
    // render of an earlier state of the edit is not the picture of it.
    const std::uint64_t before = provider->shownOutputRender();
    start();
    return QTest::qWaitFor(
        [&] {
            const std::uint64_t shown = provider->shownOutputRender();
            const std::uint64_t current = corrections->finalRenderOfCurrentCorrections();
            return shown > before && current != 0 && shown >= current;
        },
        timeoutMs);
}

bool WidgetsFixture::showsFinalPicture() const
{
    const auto& corrections = (controller.get()->*&CorrectionsAccess::services)().corrections;
    auto* provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    if (!corrections || !provider)
        return false;
    const std::uint64_t current = corrections->finalRenderOfCurrentCorrections();
    return current != 0 && provider->shownOutputRender() >= current;
}

} // namespace widgets_test
