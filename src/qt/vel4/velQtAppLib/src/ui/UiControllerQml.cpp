// What QML sees of the application: the registered types and the
// root-context properties, under the names the shared views use.
#include "ui/UiController.h"

#include "IAV.h"
#include "categories/Controller.h"
#include "categories/QmlTypes.h"
#include "common/ApplicationConfiguration.h"
#include "common/Factory.h"
#include "common/KeyboardState.h"
#include "common/UICommon.h"
#include "curve/CurveQuickItem.h"
#include "curve/LACController.h"
#include "customTypes/CursorChanger.h"
#include "customTypes/DecorationHandlerType.h"
#include "customTypes/ElementExtractor.h"
#include "customTypes/EllipseMouseArea.h"
#include "customTypes/PreviewZone.h"
#include "customTypes/RingMouseArea.h"
#include "customTypes/SimpleHoverHandler.h"
#include "corrections/VelCorrectionController.h"
#include "filter/VelCorrectionPresetsModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "filter/colorPicker/ColorPickerController.h"
#include "controlPoint/LineGeometryController.h"
#include "controlPoint/LocalAdjustment.h"
#include "controlPoint/LocalAdjustmentQmlTypes.h"
#include "controlPoint/LocalAdjustmentSelectType.h"
#include "controlPoint/PointGeometryController.h"
#include "interfaces/LocalAdjustmentType.h"
#include "decoration/DecorationQmlTypes.h"
#include "dynamicFilters/FilterByVisibleParamsModel.h"
#include "dynamicFilters/Random.h"
#include "preset/FiltersDBController.h"
#include "preset/Preset.h"
#include "preset/PresetQmlTypes.h"
#include "preset/PresetsFilterProxyModel.h"
#include "preset/PresetsController.h"
#include "histogram/HistogramQuickItem.h"
#include "history/HistoryCommandController.h"
#include "image/ImageContainerUIController.h"
#include "image/ExifController.h"
#include "image/ImagePreviewZoneController.h"
#include "preset/ImageRefreshController.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"
#include "image/SubImageUIController.h"
#include "image/ZoomUIController.h"
#include "lastEdit/Controller.h"
#include "luminance/LuminanceController.h"
#include "switchToApp/AppsModel.h"
#include "window/FinishedWindowWatch.h"
#include "window/ItemBuildWatch.h"
#include "window/ProgressBarPopupController.h"

#include "IGeneralProcessingEngine.h"
#include "IProcessingEngine.h"

#include <common/db/Types.h>
#include <hostDetector/HostInfo.h>
#include <velControls/EventFilter.h>
#include <velControls/HandleModel.h>
#include <velControls/KeyTexts.h>
#include <velControls/PlatformInfo.h>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>
#include <velControls/QuickDialogs.h>

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui {

namespace {

// Handed to QML as DOUBLE_CLICK_INTERVAL. UiController::init gives Qt's style hints the same 300
// ms, so change both together, or QML timers and Qt's own double-click detection will disagree.
constexpr int kDoubleClickIntervalMs = 300;
// The text QML reports when a document tries to create a type that is registered only so that its
// enum values can be named.
const QString kOnlyEnums = QStringLiteral("Error: only enums");

// In a module of its own name, version 1.0.
template <typename T>
void creatable(const char* name)
{
    // One string is both module and type, so creatable<velControls::HandleModel>("HandleModel") is
    // used as "import HandleModel 1.0" and then "HandleModel {}". Renaming it breaks the import
    // and the element alike.
    qmlRegisterType<T>(name, 1, 0, name);
}

// Follows the same naming rule, but QML can only refer to the type, for its enums or for objects
// made in C++. Writing the element in a document fails with the given reason.
template <typename T>
void uncreatable(const char* name, const QString& reason)
{
    qmlRegisterUncreatableType<T>(name, 1, 0, name, reason);
}

} // namespace

// Registrations belong to the whole process and not to one engine, and nothing here reads the
// controller's state. They must be in place before a document that imports these modules is
// loaded, which is why init registers the types ahead of loadQML.
void UiController::registerCommonQmlTypes()
{
    // QEvent is not a QObject, so its meta-object is registered instead of the class. That is
    // enough for QML to name event types such as QEvent.KeyPress.
    qmlRegisterUncreatableMetaObject(QEvent::staticMetaObject, "QEvent", 1, 0, "QEvent",
                                     QStringLiteral("Cannot create a QEvent instance."));
    ObjectFactory::registerTypes();
    // The same meta-object is registered again further down as LocalAdjustmentKind 1.0, so a value
    // added to its enums appears under both names. This one is imported as ui.controlPoint 3.14,
    // unlike the 1.0 of its neighbours.
    qmlRegisterUncreatableMetaObject(controlPoint::staticMetaObject, "ui.controlPoint", 3, 14, "LATypes", kOnlyEnums);
    creatable<velControls::CursorChanger>("CursorChanger");
    creatable<velControls::EventFilter>("EventFilter");
    creatable<velControls::HandleModel>("HandleModel");
    // What a person names in Qt's own file dialogs, their colours and the
    // line that says a path may be typed.
    creatable<velControls::FileDialogChoice>("FileDialogChoice");
    creatable<velControls::DialogPalette>("DialogPalette");
    creatable<velControls::DialogPathHint>("DialogPathHint");
    velControls::PlatformInfo::registerQmlSingleton();
    // The menus' shortcut texts.
    velControls::KeyTexts::registerQmlSingleton();
    // The preview zone routes the pointer to the controller of the current mode.
    creatable<velControls::PreviewZone>("PreviewZone");
    creatable<velControls::RingMouseArea>("RingMouseArea");
    creatable<customQmlTypes::ElementExtractor>("ElementExtractor");
    creatable<velControls::EllipseMouseArea>("EllipseMouseArea");
    creatable<velControls::SimpleHoverHandler>("SimpleHoverHandler");
    creatable<curve::CurveQuickItem>("CurveQuickItem");
    // The polygon item and the geometry controllers of local adjustments.
    controlPoint::registerLocalAdjustmentQmlTypes();
    creatable<histogram::HistogramQuickItem>("HistogramQuickItem");
    // Views held back until whole, and the window that says when it is finished.
    creatable<window::ItemBuildWatch>("ItemBuildWatch");
    creatable<window::FinishedWindowWatch>("FinishedWindowWatch");
    history::HistoryCommandController::registerQmlType();
    // The QML name differs from the C++ class here and in several registrations below, so search
    // the views for the registered name when the class changes.
    uncreatable<curve::LACController>("LACHandleType", QStringLiteral("Can not create LACHandleType in QML"));
    qmlRegisterUncreatableMetaObject(common::UICommon::staticMetaObject, "ui.common", 1, 0, "UICommon", kOnlyEnums);
    // Config gives access to the enums only. The live configuration object reaches QML separately,
    // through exposeToQml in registerQMLProperties.
    qmlRegisterUncreatableType<common::ApplicationConfiguration>("ui.appconfig", 1, 0, "Config", kOnlyEnums);
    qmlRegisterUncreatableMetaObject(hostDetector::HostInfo::staticMetaObject, "HostInfo", 1, 0, "HostInfo",
                                     kOnlyEnums);
    uncreatable<settings::SettingsPropertyController>("SettingsPropertyController",
                                                      QStringLiteral("Can not create SettingsPropertyController in QML"));
    uncreatable<velControls::PopupContent>("PopupContent", QStringLiteral("Can not create PopupContent in QML"));
    qmlRegisterUncreatableMetaObject(controlPoint::LocalAdjustment::staticMetaObject, "ControlPointType", 1, 0,
                                     "ControlPointType", QStringLiteral("Can not create ControlPointType enum in QML"));
    qmlRegisterUncreatableMetaObject(controlPoint::LocalAdjustmentSelectTypeClass::staticMetaObject,
                                     "LocalAdjustmentSelectType", 1, 0, "LocalAdjustmentSelectType",
                                     QStringLiteral("Can not create LocalAdjustmentSelectType in QML"));
    // Queued connections find argument types by the name spelled in the signal's signature.
    // Registering the short name as well lets a signal declared with "LocalAdjustmentSelectType"
    // carry the nested Value enum.
    qRegisterMetaType<controlPoint::LocalAdjustmentSelectTypeClass::Value>("LocalAdjustmentSelectType");
    preset::registerMaskParameterType();
    qRegisterMetaType<preset::PresetMask>("PresetMask");
    // The string has to match the spelling used in signatures, scope included: "Preset::Type" and
    // "preset::Preset::Type" are different names to the lookup.
    qRegisterMetaType<preset::Preset::Type>("Preset::Type");
    creatable<VelCorrectionPresetsModel>("CorrectionRoles");
    creatable<VelCorrectionStringModel>("StringModelRoles");
    // "CategoriesModelRoles", "CategoriesModel", the category proxies and "CategoryType".
    categories::registerQmlTypes();
    instantHelp::InstantHelpController::registerQmlType();
    qmlRegisterUncreatableMetaObject(dynamicFilter::random::staticMetaObject, "RandomLevel", 1, 0, "RandomLevel",
                                     kOnlyEnums);
    qmlRegisterUncreatableMetaObject(controlPoint::staticMetaObject, "LocalAdjustmentKind", 1, 0,
                                     "LocalAdjustmentKind", kOnlyEnums);
    notification::Controller::registerQmlType();
    uncreatable<controlPoint::PointGeometryController>("PointGeometryController",
                                                       QStringLiteral("Can not create PointGeometryController in QML"));
    uncreatable<controlPoint::LineGeometryController>("LineGeometryController",
                                                      QStringLiteral("Can not create LineGeometryController in QML"));
    uncreatable<controlPoint::EllipsePointGeometryController>(
        "EllipsePointGeometryController", QStringLiteral("Can not create EllipsePointGeometryController in QML"));
    dynamicFilter::registerFilterByVisibleParamsModel();
    // The placeholder is filled when the type is registered, so the reason QML shows reads "Can
    // not create HandlerType in QML".
    qmlRegisterUncreatableMetaObject(DecorationHandlerTypeClass::staticMetaObject, "HandlerType", 1, 0, "HandlerType",
                                     QStringLiteral("Can not create %1 in QML").arg("HandlerType"));
    // The presets' proxies and popups.
    preset::registerPresetQmlTypes();
    // The on-image decorations' items.
    filter::decoration::registerDecorationQmlTypes();
    // QML knows the class as LAVersion, while the living controller is published by
    // registerQMLProperties under the name FilterParameters.
    uncreatable<VelCorrectionController>("LAVersion", QStringLiteral("Can not create %1 in QML").arg("LAVersion"));
}

// Adds to the common types the two singletons that depend on this controller: one needs the
// settings store and the run mode, the other the host control.
void UiController::registerQmlTypes(QQmlApplicationEngine&) const
{
    registerCommonQmlTypes();
    // Read once and then copied into the callback below, so unattendedRun has to be settled before
    // this method runs; init sets it just beforehand. A paste run counts as unattended even when
    // its window is shown.
    const IAV::Run run = unattendedRun ? IAV::Run::Unattended : IAV::Run::Attended;
    // The callback runs when QML first uses IavIpc, not here. The QML engine owns the object it
    // returns, whereas the settings store is only referenced and must therefore outlive that
    // object.
    qmlRegisterSingletonType<IAV>(
        "VelZuradezudi", 1, 0, "IavIpc",
        [&store = qSettings, run](QQmlEngine*, QJSEngine*) -> QObject* { return new IAV(store, run); });
    auto* host = const_cast<common::HostApplicationControl*>(&hostControl);
    // The first callable answers whether a program is found for an application name: an empty path
    // means no. The second receives the model itself, so the connection can be made although no
    // model exists yet at this point.
    switchToApp::AppsModel::registerQmlSingleton(
        [](const QString& name) { return !common::HostApplicationControl::applicationProgram(name).isEmpty(); },
        [host](switchToApp::AppsModel& model) {
            // Both ends are QObjects, so Qt drops the connection when either is destroyed and
            // neither side has to disconnect by hand.
            connect(host, &common::HostApplicationControl::updateAppShow, &model,
                    &switchToApp::AppsModel::updateAppShow);
        });
}

// Publishes the living objects. The pointers are read at the moment of the call, so each
// controller must exist by then: init makes the last-edit, presets and image-refresh controllers
// first. It also has to precede loadQML, since bindings evaluated earlier would find the names
// undefined. The context takes no ownership of the objects set on it.
void UiController::registerQMLProperties(QQmlApplicationEngine& engine)
{
    QQmlContext* context = engine.rootContext();
    // The local shared pointer keeps the logic engine alive for the length of this method. What
    // stays behind is a raw pointer in the context and a weak one in the colour picker factory.
    auto engineObject = generalEngine();
    context->setContextProperty(QStringLiteral("DOUBLE_CLICK_INTERVAL"), kDoubleClickIntervalMs);
    context->setContextProperty(QStringLiteral("UIController"), this);
    context->setContextProperty(QStringLiteral("create"), objectFactory.get());
    // The variant is stored under exactly this interface pointer type. C++ code that gets it back
    // from QML must ask for the same type, because a variant does not convert between unrelated
    // pointer types.
    context->setContextProperty(QStringLiteral("ProcessingEngine"),
                                QVariant::fromValue<vel::plugin::logic::IGeneralProcessingEngine*>(engineObject.get()));
    splashController.registerContextProperty(engine, QStringLiteral("SplashController"));
    context->setContextProperty(QStringLiteral("NavigatorController"), navigatorController.data());
    context->setContextProperty(QStringLiteral("SubImageController"), subImageController.data());
    common::ApplicationConfiguration::instance().exposeToQml(engine);
    settings.registerInQml(engine, QStringLiteral("Settings"));
    context->setContextProperty(QStringLiteral("ImageOptions"), &imageOptions);
    context->setContextProperty(QStringLiteral("ExportController"), &exportController);
    context->setContextProperty(QStringLiteral("QuickExportController"), &quickExportController);
    context->setContextProperty(QStringLiteral("LuminanceController"), luminanceController.data());
    instantHelpController.registerContextProperty(engine, QStringLiteral("InstantHelpController"));
    backgroundColorManager.registerContextProperty(engine, QStringLiteral("BackgroundColorManager"));
    imageContainerController->registerContextProperty(engine, QStringLiteral("ImageContainer"));
    clippingColorsController.registerContextProperty(engine, QStringLiteral("ClippingColorsController"));
    // Without a provider nothing is registered with the engine, but the property below is still
    // set, to null. QML can therefore test PixmapProvider without meeting an undefined name.
    if (pixmapProvider)
        pixmapProvider->registerProvider(engine);
    context->setContextProperty(QStringLiteral("PixmapProvider"), pixmapProvider.data());
    context->setContextProperty(QStringLiteral("ZoomController"), zoomController.data());
    context->setContextProperty(QStringLiteral("PreviewZoneController"), previewZoneController.data());
    correctionController->registerQMLProperties(&engine, QStringLiteral("FilterParameters"));
    progressBar->exposeToQml(engine, QStringLiteral("ProgressBarPopupController"));
    globalEventNotifier.registerContextProperty(engine, QStringLiteral("GlobalEventNotifier"));
    context->setContextProperty(QStringLiteral("HostAppControl"), &hostControl);
    context->setContextProperty(QStringLiteral("LastEditController"), lastEditController.get());
    // Owned by the QML engine, so it holds the logic engine only weakly: the
    // plug-in must be the last to release it.
    auto* colorPickers = new common::Factory(
        [weakEngine = std::weak_ptr<vel::plugin::logic::IGeneralProcessingEngine>(engineObject),
         navigator = navigatorController]() -> QObject* {
            // The engine is locked anew at each call, so it cannot vanish between the test and the
            // call to getImageContainer(). Once the engine is gone the factory yields null, and a
            // view that creates a picker must be ready for that.
            auto logicEngine = weakEngine.lock();
            if (!logicEngine)
                return nullptr;
            return new colorPicker::ColorPickerController(logicEngine, logicEngine->getImageContainer(), navigator,
                                                          nullptr);
        });
    // Setting a context property does not transfer ownership, so this parent is what frees the
    // factory, together with the QML engine.
    colorPickers->setParent(&engine);
    context->setContextProperty(QStringLiteral("ColorPickerFactory"), colorPickers);
    context->setContextProperty(QStringLiteral("PointSelectorController"), &pointSelectorController);
    // When there is no presets controller, this method leaves the name Presets undefined rather
    // than null, unlike PixmapProvider above.
    if (presetsController)
        presetsController->registerInQml(&engine, QStringLiteral("Presets"));
    rightPanelFocusController.registerContextProperty(engine, QStringLiteral("RightPanelFocus"));
    // The context gets a plain pointer while the controller keeps the object, so replacing the
    // member later would leave QML with the old address.
    context->setContextProperty(QStringLiteral("ImageRefreshController"), imageRefreshController.get());
    velControls::PopupController::instance().registerContextProperty(&engine, QStringLiteral("PopupController"));
    KeyboardState::instance().registerContextProperty(engine);
    textEditStateController.registerContextProperty(engine, QStringLiteral("TextEditStateContoller"));
    urlGenerator.registerContextProperty(engine, QStringLiteral("UrlGenerator"));
    context->setContextProperty(QStringLiteral("exifController"), exifController.get());
    context->setContextProperty(QStringLiteral("CategoriesController"), categoriesController.get());
    notificationController.registerContextProperty(engine, QStringLiteral("NotificationController"));
}

} // namespace ui
