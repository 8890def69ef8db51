#pragma once

#include "HdrUiController.h"

#include <common/db/Controller.h>
#include <testsupport/QmlWarningWatch.h>
#include <testsupport/TestRoot.h>

#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hdrviews_test {

testsupport::TestRoot& testRoot();

constexpr int kWaitMs = 60000;

// The HDR controller with the inner parts the views are checked against.
class Controller : public ui::HdrUiController {
public:
    using HdrUiController::HdrUiController;
    using HdrUiController::services;
    using HdrUiController::mergeCorrectionController;
    using HdrUiController::navigatorRefreshTimer;
    using HdrUiController::processCmdLineArgs;
    using HdrUiController::stopTasks;
};

// The HDR main window as the start-up makes it, over the real controller,
// plug-in and engine stand-in, in this process.
class HdrViewsFixture : public testing::Test {
protected:
    HdrViewsFixture();
    ~HdrViewsFixture() override;
    // The path a test drove logged no warning of the views.
    void TearDown() override;

    // Generated brackets of those exposure values ("-2,0,2"), as TIFF files.
    std::vector<QUrl> brackets(const std::string& evs, const std::string& shift = "0");
    // A generated photograph.
    QUrl photograph();
    // init with the user interface; the main window is then shown.
    void start();
    // Opens the files and waits until their load has ended.
    bool open(const std::vector<QUrl>& files);
    bool waitUntilIdle();

    QQuickWindow* window() const;
    // The first object of that name in the window, depth first; null when none.
    QObject* find(const QString& name) const;
    QQuickItem* item(const QString& name) const;
    // The first of that name below the item.
    static QObject* findIn(QObject* root, const QString& name);
    // Waits until the named item exists, is visible and has a size.
    QQuickItem* waitForItem(const QString& name, QObject* in = nullptr);
    void click(QQuickItem* target);
    // Drags the slider's handle sideways by that many pixels.
    void dragHandle(QQuickItem* slider, int dx);
    // A frame of the window as it is shown now.
    QImage frame();
    QObject* contextObject(const char* name) const;

    std::filesystem::path folder(const std::string& name) const;

    testsupport::QmlWarningWatch qmlWarnings;
    std::string uuid;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<common::db::Controller> database;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<QQmlApplicationEngine> engine;
};

} // namespace hdrviews_test
