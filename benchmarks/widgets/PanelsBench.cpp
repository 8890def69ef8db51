// The panel widgets as a person feels them, in the black-and-white
// application over its real controllers, on an X server of the run's own:
// - a toning preset of the drop-down on a 24-megapixel photograph: from the
//   box's activated(…, true) to the frame that shows the preview's final
//   render, against a click on the same row (activated(…, false), which
//   also makes a history step); the ratio of the two is the figure;
// - a drop-down of 60 rows opened, from the click to the frame that shows
//   the list;
// - 40 section headers that read their open state from the settings made,
//   until their first frame.

#include "IGeneralProcessingEngine.h"
#include "image/FilesNavigator.h"
#include "image/PixmapImageProvider.h"
#include "common/ApplicationFonts.h"
#include "ui/UiController.h"

#include <common/ApplicationConfiguration.h>
#include <common/VelApplication.h>

#include <benchsupport/BenchApplication.h>
#include <benchsupport/ControllerBench.h>
#include <benchsupport/FrameWatch.h>
#include <benchsupport/OwnDisplay.h>
#include <testsupport/Popups.h>
#include <testsupport/QuickItems.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

using ui::common::ApplicationConfiguration;

using benchsupport::contextObject;
using benchsupport::controller;
using benchsupport::engine;
using benchsupport::home;
using benchsupport::waitFor;

// Puts the body inside a fixed 1280 x 800 Window and hands it back only once it is exposed and
// active. Null means the state is already marked as skipped, so the caller has only to return. The
// caller owns the window, and every item found in it dies with it.
std::unique_ptr<QQuickWindow> makeWindow(const QByteArray& body, benchmark::State& state)
{
    QQmlComponent component(engine);
    // The body is pasted in as it is, so it must be valid inside a Window element: child objects
    // or property lines. The URL names the inline scene in error messages and is the base for
    // relative paths.
    component.setData("import QtQuick\nimport QtQuick.Controls.Basic\nimport QtQuick.Window\nimport app\n"
                      "import velControls\nWindow { visible: true; color: \"#232323\"; width: 1280; height: 800\n" +
                          body + "\n}\n",
                      QUrl(QStringLiteral("qrc:/panels-bench/Scene.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    // The null test comes first because the exposure wait needs a real window. SkipWithError does
    // not leave the function, hence the return after it.
    if (!window || !QTest::qWaitForWindowExposed(window.get())) {
        state.SkipWithError(qPrintable(component.errorString()));
        return nullptr;
    }
    // Activation is only a request to the window system and may be granted later, so the wait
    // below has to follow it.
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window.get())) {
        state.SkipWithError("the window never became active");
        return nullptr;
    }
    return window;
}

using benchsupport::FrameWatch;

// A 24-megapixel photograph of the sample generator, in the folder.
using benchsupport::generatePhotograph;

// The toning presets' box beside the preview, wired as the finishing view wires it.
constexpr const char* kPreviewScene = R"(
    Image {
        objectName: "preview"; x: 280; width: 1000; height: 800
        fillMode: Image.PreserveAspectFit; cache: false
        source: PixmapProvider.output
    }
    VelDropDownSectionList {
        objectName: "box"; x: 20; y: 20; width: 120; height: 23
        model: FilterParametersModelToningPresets
        currentIndex: model.selectedIndex
        // 32: the toning preset's history command.
        onActivated: (index, value, viaHover) =>
            FilterParametersControl.applyParametersPreset(index, model.modelName(), 32, viaHover)
    }
)";

void BM_ToningPresetOn24MegapixelPhotograph(benchmark::State& state)
{
    // Arg 0 is the click and Arg 1 the hover. The flag travels through the box's signal to
    // applyParametersPreset.
    const bool viaHover = state.range(0) != 0;
    state.SetLabel(viaHover ? "hover" : "click");
    auto window = makeWindow(kPreviewScene, state);
    if (!window)
        return;
    QObject* zoom = contextObject("ZoomController");
    // The size equals the width and height of the preview Image in kPreviewScene; change the two
    // together.
    QMetaObject::invokeMethod(zoom, "recalculate", Q_ARG(QSize, QSize(1000, 800)));
    auto* navigator = qobject_cast<ui::image::FilesNavigator*>(contextObject("FilesNavigator"));
    QObject* provider = contextObject("PixmapProvider");
    QObject* progress = contextObject("ProgressBarPopupController");
    QQuickItem* preview = testsupport::findItem(window->contentItem(), QStringLiteral("preview"));
    QObject* box = testsupport::findItem(window->contentItem(), QStringLiteral("box"));
    // A navigator that already holds files, for example from this benchmark's run with the other
    // argument, is used as it stands, and no second photograph is made.
    if (navigator->files().empty()) {
        const QString photograph = generatePhotograph(home);
        if (photograph.isEmpty()) {
            state.SkipWithError("the sample generator made no photograph");
            return;
        }
        navigator->setFiles({QUrl::fromLocalFile(photograph)});
        // Both conditions are needed: a hidden progress popup alone could also mean that loading
        // has not begun.
        if (!waitFor([&] { return !progress->property("visible").toBool() &&
                                  !provider->property("output").toString().isEmpty(); })) {
            state.SkipWithError("the photograph never showed");
            return;
        }
    }
    // Declared after the window, so both watchers are destroyed before the window they were given.
    benchsupport::FinalRenders renders(qobject_cast<ui::image::PixmapImageProvider*>(provider), window.get());
    FrameWatch frames(window.get());
    double firstFrames = 0;
    int row = 1;
    for (auto _ : state) {
        // The count is taken and the image cleared before the trigger, so a render left from the
        // previous iteration cannot end this one.
        const int rendersBefore = renders.count;
        renders.image.clear();
        QElapsedTimer clock;
        clock.start();
        // Emits the signal by name, which runs the scene's onActivated. The argument types must
        // match the signal's, or nothing is called. The handler ignores the value, so an empty
        // string will do.
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, row), Q_ARG(QString, QString()), Q_ARG(bool, viaHover));
        // A frame counts only when a new final render exists, the preview's source is that very
        // render, and the Image reports status 1 (Ready), meaning that its pixels are loaded.
        const int frame = frames.waitForFrameShowing([&] {
            return renders.count > rendersBefore && !renders.image.isEmpty() &&
                   preview->property("source").toUrl() == QUrl(renders.image) && preview->property("status").toInt() == 1;
        });
        // Leaves the loop rather than the function, so that the hover run still reaches the
        // restore call below.
        if (frame < 0) {
            state.SkipWithError("no frame with the final render");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        firstFrames += frame;
        // Rows go 1, 2, 1, 2, so each iteration asks for a different preset from the one just
        // applied.
        row = row == 1 ? 2 : 1;
    }
    if (viaHover)
        QMetaObject::invokeMethod(contextObject("FilterParametersControl"), "restoreCachedParametersPreset");
    // Frames drawn from the trigger to the one that shows the final render.
    state.counters["frames"] = firstFrames / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
// With manual time, only what SetIterationTime receives is reported; building the scene and making
// the photograph stay out of the figure.
BENCHMARK(BM_ToningPresetOn24MegapixelPhotograph)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(8);

void BM_SixtyRowListOpened(benchmark::State& state)
{
    // The header is set where i is a multiple of 10, giving six groups, "Group 0" to "Group 50";
    // the other rows carry an empty one.
    auto window = makeWindow(R"(
        VelDropDownSectionList {
            objectName: "box"; x: 20; y: 20; width: 160; height: 23; currentIndex: 0
            model: ListModel {
                Component.onCompleted: {
                    for (let i = 0; i < 60; ++i)
                        append({ engineKey: "Row " + i, label: "Row " + i, header: i % 10 === 0 ? "Group " + i : "" })
                }
            }
        })",
                             state);
    if (!window)
        return;
    QQuickItem* box = testsupport::findItem(window->contentItem(), QStringLiteral("box"));
    QObject* popup = box->property("popup").value<QObject*>();
    FrameWatch frames(window.get());
    double framesTaken = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The point is inside the box: item position (20, 11) plus the box's own (20, 20) gives
        // (40, 31) in the window.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, box->mapToScene({20, 11}).toPoint());
        // For a Qt Quick Controls popup, opened turns true only after the enter transition, so any
        // such animation is part of the time.
        const int frame = frames.waitForFrameShowing([&] { return popup->property("opened").toBool(); });
        if (frame < 0) {
            state.SkipWithError("the list never showed");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        framesTaken += frame;
        // Closing happens after the time is recorded. The wait lets an exit transition finish
        // before the next click.
        QMetaObject::invokeMethod(popup, "close");
        waitFor([&] { return !popup->property("visible").toBool(); });
        // Moves the pointer well off the box, which ends at x 180, so the next opening does not
        // start with it hovered.
        QTest::mouseMove(window.get(), {1200, 700});
    }
    // The mean number of frames per opening; max keeps the divisor at 1 or more when no iteration
    // was completed.
    state.counters["frames"] = framesTaken / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_SixtyRowListOpened)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_FortyHeadersFromSettings(benchmark::State& state)
{
    // The Loader starts inactive, so the window is already up before any header exists. Even
    // indexes default to open and odd ones to closed, 20 of each, and each header has its own
    // object name.
    auto window = makeWindow(R"(
        Loader {
            objectName: "headers"; active: false; width: 270
            sourceComponent: Column {
                width: 270
                Repeater {
                    model: 40
                    VelPanelSectionSwitch {
                        objectName: "benchSection" + index; width: 270; text: "Section " + index
                        state: "rightPanel"; defaultChecked: index % 2 === 0
                    }
                }
            }
        })",
                             state);
    if (!window)
        return;
    QQuickItem* loader = testsupport::findItem(window->contentItem(), QStringLiteral("headers"));
    FrameWatch frames(window.get());
    double framesTaken = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The Loader is not asynchronous, so all 40 headers are made inside this call and their
        // creation is timed. Status 1 (Ready) then holds, and the wait is for the frame.
        loader->setProperty("active", true);
        const int frame = frames.waitForFrameShowing([&] { return loader->property("status").toInt() == 1; });
        if (frame < 0) {
            state.SkipWithError("the headers never showed");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        framesTaken += frame;
        loader->setProperty("active", false);
        // The Loader releases its item through a deferred delete. Running it here destroys the old
        // headers outside the timed part instead of during the next iteration.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["frames"] = framesTaken / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_FortyHeadersFromSettings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    // The benchmarks take their engine, home folder and controllers from benchsupport, so they are
    // run through this call instead of a plain benchmark main.
    return benchsupport::runOverApplication(
        argc, argv,
        std::make_shared<benchsupport::BenchApplication>(ApplicationConfiguration::DuvuroLumo, QStringLiteral("silverlumo"),
                                                         QStringLiteral("Panels Bench"), QStringLiteral("DuvuroLumoGlobal.json"), QStringLiteral("duvuroLumo")));
}
