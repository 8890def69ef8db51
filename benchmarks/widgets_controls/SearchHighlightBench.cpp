// The search of the left panel as a person feels it, on an X server of the
// run's own (drawn through Mesa): every shipped filter and preset name of the
// seed database in a LabelWithTooltipAndHighlight under a VelSearchField.
// Each iteration types one search (published at once by Return) and times
// from the published text to the frame that shows it. "Highlighted" binds the
// labels' pattern to the search, built once as the search views build it;
// "Plain" shows the same labels without one.
// The counter "frame_ms" is the mean time per search; the ratio of the two
// runs is the cost of highlighting (at most 2, and within a 16 ms frame).

#include "common/TextEditStateController.h"
#include "common/ApplicationFonts.h"
#include "ui/UiController.h"

#include <testsupport/XServer.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace {

QQmlEngine* engine = nullptr;
QStringList names;

// Every filter and preset name that the seed database ships.
QStringList shippedNames()
{
    QStringList found;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(VZ_SEED_DATABASE, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return found;
    for (const char* sql : {"SELECT name FROM DynamicFilters", "SELECT name FROM Presets"}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(statement) == SQLITE_ROW)
            found.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return found;
}

// What a person types, one search at a time.
const QStringList kSearches = {"e", "a", "b", "gr", "sky", "f", "l", "co", "n", "ti"};

void searchToFrame(benchmark::State& state, bool highlighted)
{
    QQmlComponent component(engine);
    component.setData(QByteArray("import QtQuick\nimport QtQuick.Window\nimport app\nimport velControls\n"
                                 "Window {\n"
                                 "    width: 900; height: 560; visible: true; color: \"#232323\"\n"
                                 "    property var names: []\n"
                                 "    property var pattern: TextSearch.searchPattern(search.searchText)\n"
                                 "    Column {\n"
                                 "        VelSearchField { id: search; objectName: \"search\"; width: 300 }\n"
                                 "        Grid { columns: 3; Repeater {\n"
                                 "            model: names\n"
                                 "            LabelWithTooltipAndHighlight {\n"
                                 "                width: 300; height: 14; font.pixelSize: 11; color: \"#979797\"\n"
                                 "                text: modelData\n") +
                          (highlighted ? "                highlightPattern: pattern\n"
                                       : "") +
                          "            }\n        } }\n    }\n}\n",
                      QUrl(QStringLiteral("qrc:/bench/Search.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        state.SkipWithError(component.errorString().toUtf8().constData());
        return;
    }
    window->setProperty("names", names);
    if (!QTest::qWaitForWindowExposed(window)) {
        state.SkipWithError("the window was not shown");
        return;
    }
    window->requestActivate();
    QTest::qWaitForWindowActive(window);
    auto* search = window->findChild<QQuickItem*>(QStringLiteral("search"));
    auto* input = window->findChild<QQuickItem*>(QStringLiteral("nameInput"));
    input->forceActiveFocus();
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    double total = 0;
    int index = 0;
    for (auto _ : state) {
        search->setProperty("inputText", kSearches[index++ % kSearches.size()]);
        const int before = frames;
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(window, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return frames > before; }, 5000)) {
            state.SkipWithError("no frame after the search");
            return;
        }
        total += static_cast<double>(clock.nsecsElapsed()) * 1e-6;
    }
    state.counters["frame_ms"] = benchmark::Counter(total / static_cast<double>(state.iterations()));
    state.counters["labels"] = static_cast<double>(names.size());
}

void BM_SearchToFrameHighlighted(benchmark::State& state)
{
    searchToFrame(state, true);
}

void BM_SearchToFramePlain(benchmark::State& state)
{
    searchToFrame(state, false);
}

BENCHMARK(BM_SearchToFramePlain)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SearchToFrameHighlighted)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QTemporaryDir home;
    ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    std::unique_ptr<testsupport::XServer> server;
    if (testsupport::XServer::installed())
        server = std::make_unique<testsupport::XServer>(std::vector<std::string>{"-screen", "0", "1280x1024x24"});
    if (!server || server->display().empty()) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    ::setenv("DISPLAY", server->display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QGuiApplication application(argc, argv);
    ui::UiController::registerCommonQmlTypes();
    ui::registerApplicationFonts();
    names = shippedNames();
    if (names.isEmpty()) {
        std::fprintf(stderr, "no names in %s\n", VZ_SEED_DATABASE);
        return 1;
    }
    QQmlEngine qml;
    qml.addImportPath(QStringLiteral("qrc:/"));
    ui::TextEditStateController editing;
    editing.registerContextProperty(qml, QStringLiteral("TextEditStateContoller"));
    engine = &qml;
    benchmark::RunSpecifiedBenchmarks();
    engine = nullptr;
    benchmark::Shutdown();
    return 0;
}
