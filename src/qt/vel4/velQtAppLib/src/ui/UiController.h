#pragma once

#include "common/GlobalEventNotifier.h"
#include "common/TranslationController.h"
#include "common/UIContext.h"
#include "notification/Controller.h"
#include "settings/Settings.h"
#include "window/SplashUIController.h"

#include <QObject>
#include <QSettings>
#include <QUrl>
#include <memory>

class QQmlApplicationEngine;
class QScreen;
class QTranslator;

namespace common::db {
class Controller;
}

namespace ui {

namespace categories {
class IController;
}

class CommandLineParser;

// The central controller of an application executable: owns what the user
// interface binds to and loads the root view. One per process, created by the
// start-up through the application's factory.
class UiController : public QObject {
    Q_OBJECT

public:
    UiController(QSettings& qSettings, const ::common::db::Controller& database);
    ~UiController() override;

    // Prepares the QML engine and loads the root view; throws
    // std::runtime_error for an invalid application configuration.
    void init(CommandLineParser& commandLine, QQmlApplicationEngine& engine);
    // Loads a root document; a document that yields no object ends the event loop with -1.
    void loadQML(const QUrl& url, QQmlApplicationEngine& engine);
    // The about view, the main window, or the view without user interface.
    virtual QUrl mainQmlUrl(const CommandLineParser& commandLine, bool showUI, QQmlApplicationEngine& engine);
    // Makes the native control items known to QML, each in a module of its own name.
    static void registerQmlTypes();

    // Installs the translator into the application for the life of the process.
    class TranslationInstaller {
    public:
        explicit TranslationInstaller(QTranslator* translator);
    };

Q_SIGNALS:
    void screenChanged(QScreen* newScreen);
    void screenDpiChanged(QScreen* screen);

protected:
    virtual void registerQMLProperties(QQmlApplicationEngine& engine);

    QSettings& qSettings;
    TranslationController translator;
    UIContext uiContext;
    settings::Settings settings;
    const ::common::db::Controller& database;
    window::SplashUIController splashController;
    common::GlobalEventNotifier globalEventNotifier;
    notification::Controller notifications;
    // Shared with every controller that keeps category memberships.
    std::shared_ptr<categories::IController> categoriesController;
};

} // namespace ui
