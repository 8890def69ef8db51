#pragma once

// A benchmark program over the running application controller: its main, on
// an X server of the run's own, and what the benchmarks reach while they run.
// VZSAMPLES_PATH names the sample generator.

#include "IGeneralProcessingEngine.h"
#include "ProcessingResults.h"
#include "image/FilesNavigator.h"
#include "image/PixmapImageProvider.h"
#include "common/ApplicationFonts.h"
#include "ui/UiController.h"

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerRun.h>
#include <benchsupport/OwnDisplay.h>
#include <common/ApplicationConfiguration.h>
#include <common/VelApplication.h>
#include <testsupport/Popups.h>

#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QTest>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace benchsupport {

// The application controller with its engine in reach, to tell a final
// render from the coarse ones before it.
class BenchController : public ui::UiController {
public:
    using UiController::UiController;
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> processingEngine() const { return services().engine; }
};

// Set while the benchmarks run.
inline QQmlApplicationEngine* engine = nullptr;
inline BenchController* controller = nullptr;
inline QString home;

inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 120000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// The main window the controller loaded; null before it has.
inline QQuickWindow* mainWindow()
{
    for (QObject* root : engine->rootObjects())
        if (auto* window = qobject_cast<QQuickWindow*>(root); window && window->objectName() == "ApplicationWindow")
            return window;
    return nullptr;
}

inline QObject* contextObject(const char* name)
{
    return engine->rootContext()->contextProperty(QString::fromLatin1(name)).value<QObject*>();
}

// The engine's final renders (at the preview's own level) while it lives,
// and the output the provider published after the last of them: empty from
// a render until the provider publishes its picture.
class FinalRenders {
public:
    FinalRenders(ui::image::PixmapImageProvider* provider, QObject* context)
    {
        results =
            controller->processingEngine()->resultReady.connect([this](const vel::plugin::logic::ProcessingResults& r) {
                if (r.type == vel::plugin::logic::ImageType::Output && r.pixelData && r.lowScaleAddition == 0) {
                    ++count;
                    image.clear();
                }
            });
        published = QObject::connect(provider, &ui::image::PixmapImageProvider::outputChanged, context,
                                     [this, provider] { image = provider->output(); });
    }
    ~FinalRenders()
    {
        results.disconnect();
        QObject::disconnect(published);
    }
    FinalRenders(const FinalRenders&) = delete;
    FinalRenders& operator=(const FinalRenders&) = delete;

    int count = 0;
    QString image;

private:
    boost::signals2::connection results;
    QMetaObject::Connection published;
};

// A generated 8-bit JPEG photograph of that size ("6000x4000") in the
// folder; empty when none could be made.
inline QString generatePhotograph(const QString& folder, const QString& size = QStringLiteral("6000x4000"))
{
    const int exit = QProcess::execute(QStringLiteral(VZSAMPLES_PATH),
                                       {QStringLiteral("--out"), folder, QStringLiteral("--size"), size,
                                        QStringLiteral("--format"), QStringLiteral("jpeg"), QStringLiteral("--depth"),
                                        QStringLiteral("8")});
    const QString file = folder + QStringLiteral("/sample-") + size + QStringLiteral("-8bit.jpg");
    return exit == 0 && QFile::exists(file) ? file : QString();
}

// A generated 24-megapixel photograph opened in the application, waited for
// until its output is published; false (the benchmark skipped) otherwise.
inline bool openGeneratedPhotograph(benchmark::State& state)
{
    auto* navigator = qobject_cast<ui::image::FilesNavigator*>(contextObject("FilesNavigator"));
    auto* provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
    QObject* progress = contextObject("ProgressBarPopupController");
    const QString photograph = generatePhotograph(home);
    if (photograph.isEmpty()) {
        state.SkipWithError("the sample generator made no photograph");
        return false;
    }
    navigator->setFiles({QUrl::fromLocalFile(photograph)});
    if (!waitFor([&] { return !progress->property("visible").toBool() && !provider->output().isEmpty(); })) {
        state.SkipWithError("the photograph never showed");
        return false;
    }
    return true;
}

// The main window shown (at that size when it was hidden) with a generated
// 24-megapixel photograph open and published and the notices of its opening
// closed; a photograph already open is kept. Null, the benchmark skipped,
// when any of it fails.
inline QQuickWindow* mainWindowWithPhotograph(benchmark::State& state, QSize size = QSize(1600, 1000))
{
    QQuickWindow* window = mainWindow();
    if (!window) {
        state.SkipWithError("no main window");
        return nullptr;
    }
    if (!window->isVisible()) {
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) {
            state.SkipWithError("the window never showed");
            return nullptr;
        }
    }
    auto* navigator = qobject_cast<ui::image::FilesNavigator*>(contextObject("FilesNavigator"));
    if (navigator->files().empty() && !openGeneratedPhotograph(state))
        return nullptr;
    testsupport::closeAllPopups();
    return window;
}

// The program's main: the specified benchmarks over the controller of the
// application configured as given. 2 when no X server starts.
inline int runOverApplication(int argc, char** argv, const std::shared_ptr<BenchApplication>& application)
{
    OwnDisplay display;
    if (!display.ready())
        return 2;
    common::VelApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    home = display.homeFolder().path();
    ui::common::ApplicationConfiguration::instance().init(application);
    ui::registerApplicationFonts();
    runOverController<BenchController>(home, [](QQmlApplicationEngine* qml, BenchController* made) {
        engine = qml;
        controller = made;
    });
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
