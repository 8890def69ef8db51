#pragma once

// The benchmarks of a program run over one application controller as the
// start-up builds it, in the home of the run's own: the shipped filter
// database in an installation folder with the user's beside it, and a
// settings file in which the hint of a first JPEG is already declined (its
// popup would hold the windows' input). VZ_SEED_DATABASE names the shipped
// database.

#include <common/CommandLineParser.h>
#include <common/db/Controller.h>
#include <testsupport/Popups.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QSettings>
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>

namespace benchsupport {

// Runs the specified benchmarks while `running` holds the controller and
// its engine (called with both before, with nulls after).
template <class Controller>
void runOverController(const QString& home, const std::function<void(QQmlApplicationEngine*, Controller*)>& running)
{
    QDir(home).mkpath(QStringLiteral("install"));
    QFile::copy(QStringLiteral(VZ_SEED_DATABASE), home + QStringLiteral("/install/data.db"));
    QSettings store(home + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    store.setValue(QStringLiteral("showJpegOrTiff"), false);
    common::db::Controller database(home + QStringLiteral("/db"), home + QStringLiteral("/install"));
    Controller controller(store, database);
    QQmlApplicationEngine qml;
    ui::CommandLineParser commandLine(QCoreApplication::arguments());
    controller.init(commandLine, qml);
    // A first-run notice would hold the scenes' input.
    testsupport::closeAllPopups();
    running(&qml, &controller);
    benchmark::RunSpecifiedBenchmarks();
    running(nullptr, nullptr);
    controller.stopTasks();
}

} // namespace benchsupport
