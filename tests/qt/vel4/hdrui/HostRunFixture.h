#pragma once

// The HDR application's controller as its executable builds it, over a
// database and settings of the test's own, started on a QML engine with the
// command line given.

#include "HdrUiController.h"

#include <common/db/Controller.h>
#include <testsupport/TestRoot.h>

#include <QList>
#include <QQmlApplicationEngine>
#include <QSettings>
#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace hdrhost_test {

testsupport::TestRoot& testRoot();

// What opening the files would start: the record, and the announcement the
// open road makes when it starts loading them.
class HdrProbe : public ui::HdrUiController {
public:
    using HdrUiController::HdrUiController;
    using HdrUiController::fileDialogController;
    using HdrUiController::services;
    using HdrUiController::loadPhotoshopImage;
    using HdrUiController::mainWindowLoaded;
    using HdrUiController::processCmdLineArgs;

    void openImages(QList<QUrl> files) override
    {
        opened.push_back(files);
        Q_EMIT services().hostControl->hdrRequested();
    }

    std::vector<QList<QUrl>> opened;
};

class HostRunFixture : public testing::Test {
protected:
    HostRunFixture();
    ~HostRunFixture() override;

    // init on a fresh engine, as the start-up calls it (it reads the
    // process's own command line).
    void start();
    // What init does with a host's command line: the root view it chooses,
    // loaded, then the command line acted on.
    void startHostRun(const QStringList& arguments);

    std::unique_ptr<QSettings> store;
    std::unique_ptr<common::db::Controller> database;
    std::unique_ptr<HdrProbe> controller;
    std::unique_ptr<QQmlApplicationEngine> engine;
};

} // namespace hdrhost_test
