#include "ui/UiController.h"

#include "categories/Controller.h"
#include "categories/QmlTypes.h"
#include "common/ApplicationConfiguration.h"
#include "common/CommandLineParser.h"
#include "common/KeyboardState.h"
#include "common/QmlImportPath.h"
#include "curve/CurveQuickItem.h"
#include "customTypes/CursorChanger.h"
#include "customTypes/ElementExtractor.h"
#include "customTypes/EllipseMouseArea.h"
#include "customTypes/PreviewZone.h"
#include "customTypes/RingMouseArea.h"
#include "customTypes/SimpleHoverHandler.h"
#include "filter/VelCorrectionPresetsModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "filter/preset/FiltersDBController.h"
#include "filter/preset/PresetQmlTypes.h"
#include "filter/controlPoint/LocalAdjustmentQmlTypes.h"
#include "filter/dynamicFilters/FilterByVisibleParamsModel.h"
#include "image/ImageViewQmlTypes.h"
#include "startup/ApplicationFonts.h"
#include "ui/DecorationHandlerType.h"

#include <common/Languages.h>
#include <common/db/Controller.h>
#include <velControls/EventFilter.h>
#include <velControls/HandleModel.h>
#include <velControls/PopupController.h>
#include <vuz/SystemUtils.h>

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStyleHints>
#include <stdexcept>

namespace ui {

namespace {

const QUrl kAboutQmlUrl(QStringLiteral("qrc:/app/res/qml/aboutMain.qml"));
const QUrl kMainQmlUrl(QStringLiteral("qrc:/multi_app/res/qml/main.qml"));
const QUrl kNoUiQmlUrl(QStringLiteral("qrc:/app/res/qml/noUImain.qml"));

constexpr int kDoubleClickIntervalMs = 300;
constexpr int kPressAndHoldIntervalMs = 200;

} // namespace

UiController::TranslationInstaller::TranslationInstaller(QTranslator* translator)
{
    const bool installed = QCoreApplication::installTranslator(translator);
    qInfo().nospace() << "Translation installed: " << installed;
}

UiController::UiController(QSettings& qSettings, const ::common::db::Controller& database)
    : QObject(nullptr), qSettings(qSettings), translator(::common::readCurrentLanguage(qSettings)), uiContext(this),
      settings(qSettings, common::ApplicationConfiguration::instance().appFullName()), database(database),
      splashController(false),
      categoriesController(std::make_shared<categories::Controller>(
          database, static_cast<::common::db::ApplicationType>(common::ApplicationConfiguration::instance().type()),
          settings, &notifications))
{
    TranslationInstaller{&translator};
}

UiController::~UiController()
{
    // No logic thread may stay blocked on the GUI thread from here on.
    uiContext.shutdown();
}

void UiController::init(CommandLineParser& commandLine, QQmlApplicationEngine& engine)
{
    qInfo() << "started";
    setupQmlImportPath(engine);
    fixOpenGlAbsent();
    if (common::ApplicationConfiguration::instance().type() == common::ApplicationConfiguration::Invalid)
        throw std::runtime_error("Could not run with invalid application configuration");

    auto* application = QCoreApplication::instance();
    application->installEventFilter(&globalEventNotifier);
    application->installEventFilter(&KeyboardState::instance());
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(kDoubleClickIntervalMs);
    QGuiApplication::styleHints()->setMousePressAndHoldInterval(kPressAndHoldIntervalMs);

    commandLine.process(*application);
    bool showUI = commandLine.showUI();
    const bool aboutMode = commandLine.isAboutMode();
    if (showUI && aboutMode) {
        qInfo() << "In aboutMode GUI mode will be turned off";
        showUI = false;
    }
    qInfo().nospace() << "show UI: " << showUI;

    auto& popups = velControls::PopupController::instance();
    popups.setEnabled(showUI);
    popups.setSettings(&qSettings);
    registerQmlTypes();
    registerQMLProperties(engine);
    registerApplicationFonts();

    vuz::Profiler::instance().start("loadQML");
    loadQML(mainQmlUrl(commandLine, showUI, engine), engine);
    vuz::Profiler::instance().stop("loadQML");

    if (aboutMode)
        qInfo() << "All command arguments except --aboutMode and --host will be ignored";
    qInfo() << "finished";
}

void UiController::loadQML(const QUrl& url, QQmlApplicationEngine& engine)
{
    connect(
        &engine, &QQmlApplicationEngine::objectCreated, this,
        [url](QObject* object, const QUrl& loadedUrl) {
            if (!object && loadedUrl == url) {
                qCritical() << "QML Object creation error";
                QCoreApplication::exit(-1);
            }
        },
        Qt::QueuedConnection);
    qInfo().nospace().noquote() << "Load QML url = " << url.toString();
    engine.load(url);
    qInfo() << "Load QML Finished";
}

QUrl UiController::mainQmlUrl(const CommandLineParser& commandLine, bool showUI, QQmlApplicationEngine&)
{
    if (commandLine.isAboutMode())
        return kAboutQmlUrl;
    return showUI ? kMainQmlUrl : kNoUiQmlUrl;
}

void UiController::registerQmlTypes()
{
    qmlRegisterType<velControls::PreviewZone>("PreviewZone", 1, 0, "PreviewZone");
    qmlRegisterUncreatableMetaObject(DecorationHandlerTypeClass::staticMetaObject, "DecorationHandlerType", 1, 0,
                                     "DecorationHandlerType", QStringLiteral("Can not create DecorationHandlerType in QML"));
    qmlRegisterType<velControls::RingMouseArea>("RingMouseArea", 1, 0, "RingMouseArea");
    qmlRegisterType<customQmlTypes::ElementExtractor>("ElementExtractor", 1, 0, "ElementExtractor");
    qmlRegisterType<velControls::EllipseMouseArea>("EllipseMouseArea", 1, 0, "EllipseMouseArea");
    qmlRegisterType<velControls::SimpleHoverHandler>("SimpleHoverHandler", 1, 0, "SimpleHoverHandler");
    qmlRegisterType<curve::CurveQuickItem>("CurveQuickItem", 1, 0, "CurveQuickItem");
    qmlRegisterType<velControls::CursorChanger>("CursorChanger", 1, 0, "CursorChanger");
    qmlRegisterType<velControls::EventFilter>("EventFilter", 1, 0, "EventFilter");
    qmlRegisterType<velControls::HandleModel>("HandleModel", 1, 0, "HandleModel");
    qmlRegisterType<VelCorrectionStringModel>("VelCorrectionStringModel", 1, 0, "VelCorrectionStringModel");
    qmlRegisterType<VelCorrectionPresetsModel>("VelCorrectionPresetsModel", 1, 0, "VelCorrectionPresetsModel");
    categories::registerQmlTypes();
    image::registerImageViewQmlTypes();
    controlPoint::registerLocalAdjustmentQmlTypes();
    dynamicFilter::registerFilterByVisibleParamsModel();
    preset::registerMaskParameterType();
    preset::registerPresetQmlTypes();
    // So that QML can name event types, such as QEvent.MouseButtonDblClick.
    qmlRegisterUncreatableMetaObject(QEvent::staticMetaObject, "QEvent", 1, 0, "QEvent",
                                     QStringLiteral("Cannot create a QEvent instance."));
}

void UiController::registerQMLProperties(QQmlApplicationEngine& engine)
{
    engine.rootContext()->setContextProperty(QStringLiteral("UIController"), this);
    velControls::PopupController::instance().registerContextProperty(&engine, QStringLiteral("PopupController"));
    common::ApplicationConfiguration::instance().exposeToQml(engine);
    settings.registerInQml(engine, QStringLiteral("Settings"));
    splashController.registerContextProperty(engine, QStringLiteral("SplashController"));
    globalEventNotifier.registerContextProperty(engine, QStringLiteral("GlobalEventNotifier"));
    engine.rootContext()->setContextProperty(QStringLiteral("CategoriesController"), categoriesController.get());
}

} // namespace ui
