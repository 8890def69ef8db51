#pragma once

// What the widgets' window tests share: an application controller over a
// settings file and databases of the test's own, and reading the picture.

#include <common/db/Controller.h>
#include <ui/UiController.h>

#include <testsupport/QuickItems.h>

#include <QColor>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QSettings>
#include <QString>
#include <memory>

namespace widgets_window_test {

// The controller and engine of a run named `name` under the test root.
class WindowApp {
public:
    explicit WindowApp(const std::string& name);
    ~WindowApp();
    QQmlApplicationEngine& qmlEngine() { return *engine; }

private:
    QSettings store;
    common::db::Controller database;
    std::unique_ptr<ui::UiController> controller;
    std::unique_ptr<QQmlApplicationEngine> engine;
};

using testsupport::findItem;
// The largest difference of the two colours' channels.
int distance(QColor a, QColor b);

} // namespace widgets_window_test
