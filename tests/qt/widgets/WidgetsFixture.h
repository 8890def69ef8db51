#pragma once

// The shared widgets in a real QML scene: one application controller as the
// start-up builds it, over a database, a settings file and a home of the
// test's own, started on its engine; the scenes are made in that engine.

#include <common/ApplicationConfiguration.h>
#include <ui/UiController.h>

#include <common/db/Controller.h>
#include <testsupport/QuickItems.h>
#include <testsupport/TestRoot.h>

#include <QByteArray>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ui::controlPoint {
class PolygonGeometryController;
}

namespace widgets_test {

testsupport::TestRoot& testRoot();
// Generated photographs (platform/samplegen) in the folder: "tiff" or "jpeg", 8 bits,
// with the generator's further options (a sensor speed: "--iso", "3200").
std::filesystem::path generatedPhoto(const std::filesystem::path& folder, const std::string& format,
                                     const std::string& size = "240x160", const std::vector<std::string>& options = {});

using testsupport::findItem;

// The text of the accepting button of the file or folder dialog on show in
// the window, where this platform's dialogs are drawn; empty when none shows.
QString shownDialogAcceptText(QQuickWindow& window);

class WidgetsFixture : public testing::Test {
protected:
    // Without a factory, the application controller's own parts.
    explicit WidgetsFixture(ui::common::ApplicationConfiguration::ApplicationType type =
                                ui::common::ApplicationConfiguration::Tamber,
                            std::shared_ptr<ui::UiController::UiControllerFactory> factory = nullptr);
    // An application whose controller is a class of its own, made by `make`.
    using ControllerMaker =
        std::function<std::unique_ptr<ui::UiController>(QSettings&, const common::db::Controller&)>;
    WidgetsFixture(ui::common::ApplicationConfiguration::ApplicationType type, ControllerMaker make);
    ~WidgetsFixture() override;

    // The document made in the controller's engine; fails the test when QML refuses it.
    std::unique_ptr<QObject> create(const QByteArray& document);
    // A scene: a window of that size holding the items of the body, shown
    // and exposed. Its imports are the widgets' own.
    QQuickWindow* scene(const QByteArray& body, int width = 400, int height = 300);
    QQuickItem* item(const QString& objectName) const;
    // The settings file as another run of the application reads it.
    std::unique_ptr<QSettings> storedSettings() const;
    QObject* contextObject(const char* name) const;
    // Ends the application as its exit does and starts it again over the
    // same settings, database and home; the scenes and windows are new.
    void restart();
    // The current filter's polygon controller, which marks a polygon being drawn.
    ui::controlPoint::PolygonGeometryController* polygonController() const;
    // Runs `start`, then waits until the image provider shows the picture
    // of a new final render of the corrections as they are now: neither the
    // coarse previews before it nor a final render of a state the edit
    // passed through can pass for it. The ceiling is generous: a sanitized
    // build on a loaded machine renders a photograph slowly.
    static constexpr int kRenderLimitMs = 120000;
    bool waitForFinalPicture(const std::function<void()>& start, int timeoutMs = kRenderLimitMs);
    // Whether the provider shows the final render of the corrections as they are now.
    bool showsFinalPicture() const;

    std::filesystem::path folder;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<common::db::Controller> database;
    std::unique_ptr<ui::UiController> controller;
    std::shared_ptr<ui::UiController::UiControllerFactory> controllerFactory;
    ControllerMaker controllerMaker;
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<QObject> window;

private:
    void prepare(ui::common::ApplicationConfiguration::ApplicationType type);
    void start();
    // Ends this run: its scene, its tasks, its notices, the controller.
    void stop();
};

// The imports of the widgets themselves.
extern const QByteArray kWidgetImports;

} // namespace widgets_test
