#pragma once

// One application controller as the start-up builds it, for the local
// adjustments application with the default factory, over a database and a
// settings store of the test's own; optionally started on a QML engine.

#include <common/ApplicationConfiguration.h>
#include <ui/UiController.h>

#include <common/db/Controller.h>
#include <testsupport/TestRoot.h>

#include <QList>
#include <QQmlApplicationEngine>
#include <QSettings>
#include <QUrl>
#include <filesystem>
#include <string>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace appcontroller_test {

// The isolated home of the test program.
testsupport::TestRoot& testRoot();
// A generated 8-bit TIFF photograph of that size ("WxH") in the folder.
std::filesystem::path generatedPhoto(const std::filesystem::path& folder, const std::string& size = "480x320");

// Opens what it is given only in the record: the batching is what is tested.
class ProbeController : public ui::UiController {
public:
    using UiController::UiController;
    using UiController::navigatorRefreshTimer;
    using UiController::onInputImageChanged;
    using UiController::services;

    void openImages(QList<QUrl> files) override { opened.push_back(files); }

    std::vector<QList<QUrl>> opened;
};

class ControllerFixture : public testing::Test {
protected:
    ControllerFixture();
    ~ControllerFixture() override;

    // A new controller, over a fresh database and store, for the
    // application of that type; the test's application again at the end.
    void rebuildFor(ui::common::ApplicationConfiguration::ApplicationType type);

    // init on a fresh engine, as the start-up calls it.
    void start();
    // The engine goes first, then the controller, as at the end of a run.
    void tearDownInOrder();

    std::unique_ptr<QSettings> store;
    std::unique_ptr<common::db::Controller> database;
    std::unique_ptr<ProbeController> controller;
    std::unique_ptr<QQmlApplicationEngine> engine;
};

} // namespace appcontroller_test
