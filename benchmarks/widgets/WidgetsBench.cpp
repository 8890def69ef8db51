// The shared widgets as a person feels them, on an X server of the run's
// own (1280 x 800, drawn through Mesa):
// - sixty sliders made in a panel until their first frame is on screen,
//   then the first dragged across its range in 50 steps, each step until
//   its frame is shown; the value slider of the widgets against the plain
//   slider of the controls (the ratio of the two is the figure);
// - the progress popup: from showModal until the frame that shows it, with
//   the number of frames drawn before it.

#include "common/ApplicationFonts.h"
#include "ui/UiController.h"
#include "window/ProgressBarPopupController.h"

#include <benchsupport/OwnDisplay.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

QQmlEngine* engine = nullptr;
ui::window::ProgressBarPopupController* progress = nullptr;

bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}

QByteArray panel(bool widgets)
{
    const QByteArray slider = widgets ? "VelSlider { width: 122; from: 0; to: 100; value: 30 }"
                                      : "Slider { width: 122; from: 0; to: 100; value: 30 }";
    return "import QtQuick\nimport QtQuick.Controls.Basic\nimport velControls\nimport app\n"
           "Window { width: 600; height: 780; visible: true; color: \"#232323\"\n"
           "  Grid { x: 10; y: 10; columns: 3; rowSpacing: 4; columnSpacing: 20\n"
           "    Repeater { model: 60; " + slider + " } } }";
}

void BM_SixtySlidersMadeAndOneDragged(benchmark::State& state)
{
    const bool widgets = state.range(0) != 0;
    state.SetLabel(widgets ? "VelSlider" : "Slider");
    QQmlComponent component(engine);
    component.setData(panel(widgets), QUrl(QStringLiteral("qrc:/widgets-bench/Panel.qml")));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QObject> root(component.create());
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        int frames = 0;
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++frames; });
        if (!waitFor([&] { return frames > 0; })) {
            state.SkipWithError("no first frame");
            return;
        }
        QQuickItem* grid = window->contentItem()->childItems().at(0);
        // The repeater is an item of the grid as well: the first slider is the first with a value.
        QQuickItem* first = nullptr;
        for (QQuickItem* child : grid->childItems())
            if (!first && child->property("value").isValid())
                first = child;
        if (!first) {
            state.SkipWithError("no slider");
            return;
        }
        const double y = first->height() / 2;
        const auto at = [&](double fraction) {
            return first->mapToScene({6 + fraction * (first->width() - 12), y}).toPoint();
        };
        // Pointer input goes to the active window only.
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window)) {
            state.SkipWithError("the panel never became active");
            return;
        }
        QTest::mousePress(window, Qt::LeftButton, {}, at(0));
        for (int step = 1; step <= 50; ++step) {
            const int before = frames;
            const double valueBefore = first->property("value").toDouble();
            QTest::mouseMove(window, at(step / 50.0));
            // Within the drag threshold the value stays and nothing is drawn.
            if (first->property("value").toDouble() == valueBefore)
                continue;
            if (!waitFor([&] { return frames > before; })) {
                state.SkipWithError("no frame after a step");
                return;
            }
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(1));
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        state.counters["value"] = first->property("value").toDouble();
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_SixtySlidersMadeAndOneDragged)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_ProgressPopupShowModalToFrame(benchmark::State& state)
{
    QQmlComponent component(engine);
    component.setData("import QtQuick\nimport app\nWindow { width: 600; height: 400; visible: true; color: \"#1e1e1e\"\n"
                      "  Item { anchors.fill: parent; VelProgressBarPopupLoader {} } }",
                      QUrl(QStringLiteral("qrc:/widgets-bench/Preview.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    QQuickItem* loader = window->contentItem()->childItems().at(0)->childItems().at(0);
    double framesBefore = 0;
    for (auto _ : state) {
        int frames = 0;
        bool popupShown = false;
        const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
            if (loader->property("item").value<QObject*>())
                popupShown = true;
            else
                ++frames;
        });
        window->update();
        QElapsedTimer clock;
        clock.start();
        progress->showModal(QStringLiteral("Saving..."), false, 0, false);
        if (!waitFor([&] { return popupShown; })) {
            state.SkipWithError("no frame with the popup");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        framesBefore += frames;
        QObject::disconnect(connection);
        progress->requestHide();
        waitFor([&] { return loader->property("item").value<QObject*>() == nullptr; });
    }
    // Frames drawn after showModal without the popup: 0 when it is in the next one.
    state.counters["frames_before"] = framesBefore / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProgressPopupShowModalToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    benchsupport::OwnDisplay display;
    if (!display.ready())
        return 2;
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ui::UiController::registerCommonQmlTypes();
    ui::registerApplicationFonts();
    QQmlEngine qml;
    engine = &qml;
    qml.addImportPath(QStringLiteral("qrc:/"));
    ui::window::ProgressBarPopupController controller;
    progress = &controller;
    controller.exposeToQml(qml, QStringLiteral("ProgressBarPopupController"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
