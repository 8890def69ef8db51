// What the views find once the controller has started: the registered
// types with their refusal texts, the singletons, the factories and the
// root-context properties.
#include "AppControllerFixture.h"

#include "lastEdit/Controller.h"
#include "preset/PresetsController.h"
#include "preset/PresetsModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QVariant>
#include <memory>

namespace appcontroller_test {
namespace {

// Adds one helper to the controller fixture: it compiles a small QML text in the fixture's engine
// and hands back the root object or null. The tests here call start() before using it, so that the
// controller's types and context properties are in the engine. They keep the result in a local or
// drop it at once, so the object is gone before the fixture takes the engine down.
class QmlNamesTest : public ControllerFixture {
protected:
    // Creates the document in the started engine; null when QML refuses it.
    std::unique_ptr<QObject> create(const QByteArray& document, QString* errors = nullptr)
    {
        QQmlComponent component(engine.get());
        // The document comes from the byte array, not from a resource of that name. The URL serves
        // as the base for relative paths and as the location shown in error texts.
        component.setData(document, QUrl(QStringLiteral("qrc:/appcontroller/Probe.qml")));
        // The caller of create() owns the root object, hence the unique_ptr. It outlives the
        // component, which ends with this function.
        std::unique_ptr<QObject> object(component.create());
        // Read after create(), so the text covers errors from compiling the document as well as
        // those from building the object, such as a required property left unset.
        if (errors)
            *errors = component.errorString();
        return object;
    }
};

TEST_F(QmlNamesTest, UncreatableTypesRefuseWithTheirReason)
{
    start();
    // Each row is a complete two-line document, an import and one instantiation, with the reason
    // expected from the registration. The reason need not repeat the QML name:
    // LuminanceControllerType is refused as LuminanceController, and Command as CommandID.
    const std::vector<std::pair<QByteArray, QString>> refused = {
        {"import QEvent 1.0\nQEvent {}", "Cannot create a QEvent instance."},
        {"import VelTypes 1.0\nZoomUIController {}", "Can not create ZoomUIController in QML"},
        {"import ZoomLevel 1.0\nZoomLevel {}", "Can not create ZoomLevel in QML"},
        {"import VelTypes 1.0\nLuminanceControllerType {}", "Can not create LuminanceController in QML"},
        {"import VelTypes 1.0\nHistogramControllerType {}", "Can not create HistogramControllerType in QML"},
        {"import VelTypes 1.0\nImagePreviewZoneController {}", "Can not create ImagePreviewZoneController in QML"},
        {"import VelTypes 1.0\nNavigatorUIController {}", "Can not create NavigatorUIController in QML"},
        {"import VelTypes 1.0\nSubImageUIController {}", "Can not create SubImageUIController in QML"},
        {"import VelTypes 1.0\nPixmapImageProvider {}", "Can not create PixmapImageProvider in QML"},
        {"import VelTypes 1.0\nImageContainerUIController {}", "Can not create ImageContainerUIController in QML"},
        {"import PinState 1.0\nPinState {}", "Can not create PinState in QML"},
        {"import PreviewZoneMode 1.0\nPreviewZoneMode {}", "Can not create PreviewZoneMode in QML"},
        {"import ui.controlPoint 3.14\nLATypes {}", "Error: only enums"},
        {"import LACHandleType 1.0\nLACHandleType {}", "Can not create LACHandleType in QML"},
        {"import ui.common 1.0\nUICommon {}", "Error: only enums"},
        {"import ui.appconfig 1.0\nConfig {}", "Error: only enums"},
        {"import HostInfo 1.0\nHostInfo {}", "Error: only enums"},
        {"import SettingsPropertyController 1.0\nSettingsPropertyController {}",
         "Can not create SettingsPropertyController in QML"},
        {"import PopupContent 1.0\nPopupContent {}", "Can not create PopupContent in QML"},
        {"import PresetType 1.0\nPresetType {}", "Can not create PresetType in QML"},
        {"import ControlPointType 1.0\nControlPointType {}", "Can not create ControlPointType enum in QML"},
        {"import ui.history 1.0\nCommand {}", "Can not create CommandID in QML"},
        {"import MaskParameterType 1.0\nMaskParameterType {}", "Could not create object from namespace"},
        {"import CategoriesModelRoles 1.0\nCategoriesModelRoles {}", "Can not create CategoriesModelRoles in QML"},
        {"import InstantHelpID 1.0\nInstantHelpID {}", "Can not create InstantHelpID enum in QML"},
        {"import RandomLevel 1.0\nRandomLevel {}", "Error: only enums"},
        {"import LocalAdjustmentKind 1.0\nLocalAdjustmentKind {}", "Error: only enums"},
        {"import CategoryType 1.0\nCategoryType {}", "Error: only enums"},
        {"import NotificationType 1.0\nNotificationType {}", "Can not create NotificationType in QML"},
        {"import PointGeometryController 1.0\nPointGeometryController {}",
         "Can not create PointGeometryController in QML"},
        {"import LineGeometryController 1.0\nLineGeometryController {}", "Can not create LineGeometryController in QML"},
        {"import PolygonGeometryController 1.0\nPolygonGeometryController {}",
         "Can not create PolygonGeometryController in QML"},
        {"import EllipsePointGeometryController 1.0\nEllipsePointGeometryController {}",
         "Can not create EllipsePointGeometryController in QML"},
        {"import CategoriesModel 1.0\nCategoriesModel {}", "Can not create CategoriesModel in QML"},
        {"import LAVersion 1.0\nLAVersion {}", "Can not create LAVersion in QML"},
        {"import Group 1.0\nGroup {}", "Can not create Group in QML"},
        {"import PopupButtonRoles 1.0\nPopupButtonRoles {}", "Can not create PopupButtonRoles in QML"},
        {"import HandlerType 1.0\nHandlerType {}", "Can not create HandlerType in QML"},
        {"import LocalAdjustmentSelectType 1.0\nLocalAdjustmentSelectType {}",
         "Can not create LocalAdjustmentSelectType in QML"},
        {"import PresetMask 1.0\nPresetMask {}", "Could not create object from namespace"},
        {"import ActiveDecorationType 1.0\nActiveDecorationType {}", "Can not create ActiveDecorationType in QML"},
    };
    for (const auto& [document, reason] : refused) {
        QString errors;
        // Null alone proves little, since a missing module or a misspelt type gives null too. Only
        // the reason checked next shows that the type is registered and refuses on purpose.
        EXPECT_EQ(create(document, &errors), nullptr) << document.toStdString();
        // A substring match, because errorString() puts the document's URL and line number before
        // the reason.
        EXPECT_TRUE(errors.contains(reason)) << document.toStdString() << ": " << errors.toStdString();
    }
}

TEST_F(QmlNamesTest, CreatableTypesAreMadeByQml)
{
    start();
    for (const char* name : {"CursorChanger", "EventFilter", "HandleModel", "RingMouseArea", "ElementExtractor",
                             "EllipseMouseArea", "SimpleHoverHandler", "CurveQuickItem", "PolygonQuickItem",
                             "HistogramQuickItem", "CorrectionRoles", "StringModelRoles",
                             "AvailableCustomCategoriesModel", "ProxySortingModelByFavouritesAndNameAndDisabled",
                             "ProxySortingModelForCategoriesInSettings", "FilterByVisibleParamsModel", "PresetsValidator",
                             "PresetsFilterProxyModel", "SizeLimiterProxyModel", "ElipseQuickItem",
                             "LightLeaksAndDirtScrRectQuickItem", "ZoomAndRotateBlurQuickItem", "BokehTiltQuickItem",
                             "LensVignetteQuickItem", "DoubleExposureQuickItem", "MultilensQuickItem",
                             "MotionArrowQuickItem", "PreviewZone"}) {
        // Some need required properties set: known to QML is what counts.
        QString errors;
        // The name serves as both module and type, so CursorChanger becomes "import CursorChanger
        // 1.0", a line break and "CursorChanger {}". The returned object is not kept and is
        // destroyed at the end of this statement.
        create(QByteArray("import ") + name + " 1.0\n" + name + " {}", &errors);
        // These are the QML engine's own phrases for a type its module lacks and for a module it
        // can't find. Other errors are let through, because a type that misses a required property
        // has still been found.
        EXPECT_FALSE(errors.contains("is not a type") || errors.contains("is not installed"))
            << name << ": " << errors.toStdString();
        // Tells a creatable type from one registered as uncreatable, using the wording that many
        // of the refusals in the test above share.
        EXPECT_FALSE(errors.contains("Can not create")) << name;
    }
}

TEST_F(QmlNamesTest, EnumerationsSingletonsAndFactories)
{
    start();
    // The bindings have run by the time create() returns, so their results can be read as plain
    // properties. DOUBLE_CLICK_INTERVAL, ColorPickerFactory, ProcessingEngine and create are
    // root-context properties and need no import. Inside the document, create is that context
    // object, not this fixture's helper.
    const auto probe = create(R"(
        import QtQml
        import PreviewZoneMode 1.0
        import PinState 1.0
        import VelZuradezudi 1.0
        QtObject {
            property int splitVertical: PreviewZoneMode.SPLIT_VERTICAL
            property int pinned: PinState.Pinned
            property int doubleClick: DOUBLE_CLICK_INTERVAL
            property bool sameIav: IavIpc === IavIpc
            property bool appsModel: AppsModel !== null
            property var pickerA: ColorPickerFactory.create()
            property var pickerB: ColorPickerFactory.create()
            property var noHistogram: create.histogramController(null)
            property var histogram: create.histogramController(ProcessingEngine)
        })");
    ASSERT_NE(probe, nullptr);
    // A binding that fails leaves an int property at 0, so the non-zero values 3, 2 and 300 also
    // show that the names were resolved.
    EXPECT_EQ(probe->property("splitVertical").toInt(), 3);
    EXPECT_EQ(probe->property("pinned").toInt(), 2);
    EXPECT_EQ(probe->property("doubleClick").toInt(), 300);
    // An unknown name in QML throws and leaves the bool false. Comparing IavIpc with itself
    // therefore checks that the name resolves, and the AppsModel comparison below works the same
    // way.
    EXPECT_TRUE(probe->property("sameIav").toBool());
    EXPECT_TRUE(probe->property("appsModel").toBool());
    auto* pickerA = probe->property("pickerA").value<QObject*>();
    auto* pickerB = probe->property("pickerB").value<QObject*>();
    ASSERT_NE(pickerA, nullptr);
    // Two create() calls must not hand out the same picker.
    EXPECT_NE(pickerA, pickerB);
    EXPECT_EQ(probe->property("noHistogram").value<QObject*>(), nullptr);
    EXPECT_NE(probe->property("histogram").value<QObject*>(), nullptr);
}

TEST_F(QmlNamesTest, HistogramControllerNeedsAnEngine)
{
    start();
    testsupport::QtMessageCapture messages;
    // Called from C++ with an empty variant and then with a number. Neither holds an engine, so
    // the result is null, and a critical message is logged rather than an exception thrown.
    EXPECT_EQ(controller->objects().histogramController(QVariant()), nullptr);
    EXPECT_EQ(controller->objects().histogramController(QVariant(5)), nullptr);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "expected instance of IGeneralProcessingEngine"));
}

TEST_F(QmlNamesTest, RootContextPropertiesArePublished)
{
    // A bare engine shows that an unset name gives an invalid variant, which is what gives the
    // isValid() checks below their meaning.
    EXPECT_FALSE(QQmlEngine().rootContext()->contextProperty("UIController").isValid());
    start();
    QQmlContext* context = engine->rootContext();
    for (const char* name :
         {"DOUBLE_CLICK_INTERVAL", "UIController", "create", "ProcessingEngine", "SplashController",
          "NavigatorController", "SubImageController", "AppConfig", "Settings", "GPUController", "ImageOptions",
          "ExportController", "QuickExportController", "LuminanceController", "InstantHelpController",
          "BackgroundColorManager", "ImageContainer", "FilesNavigator", "ClippingColorsController", "PixmapProvider",
          "ZoomController", "PreviewZoneController", "FilterParametersControl", "ProgressBarPopupController",
          "GlobalEventNotifier", "HostAppControl", "ColorPickerFactory", "PointSelectorController",
          "RightPanelFocusController", "PopupController", "KeyboardState", "TextEditStateContoller", "UrlGenerator",
          "exifController", "CategoriesController", "NotificationController", "LastEditController",
          "PresetsController", "PresetsModel", "ImageRefreshController"}) {
        const QVariant value = context->contextProperty(QString::fromLatin1(name));
        // A variant that holds a null QObject pointer is still valid, so object properties get a
        // second check for null. Plain values such as DOUBLE_CLICK_INTERVAL need only the first.
        EXPECT_TRUE(value.isValid()) << name;
        if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
            EXPECT_NE(value.value<QObject*>(), nullptr) << name;
    }
    EXPECT_EQ(context->contextProperty("UIController").value<QObject*>(), controller.get());
    EXPECT_EQ(context->contextProperty("DOUBLE_CLICK_INTERVAL").toInt(), 300);
    // Compares identity, not mere presence: QML must see the very object the controller's services
    // hold. The casts bring both sides to the same pointer type.
    EXPECT_EQ(context->contextProperty("PresetsController").value<QObject*>(),
              static_cast<QObject*>(controller->services().presets.get()));
    EXPECT_EQ(context->contextProperty("PresetsModel").value<QObject*>(),
              static_cast<QObject*>(controller->services().presets->model()));
    EXPECT_EQ(context->contextProperty("LastEditController").value<QObject*>(),
              static_cast<QObject*>(controller->services().lastEdit.get()));
}

// Signals and properties that carry these types name them so.
TEST_F(QmlNamesTest, MetaTypeNamesAreKnown)
{
    start();
    // The lookup is by exact registered name, so each string, with or without its namespace, has
    // to match the registration. An unknown name gives an invalid meta type.
    for (const char* name : {"ui::history::HistoryCommandController::CommandID", "LocalAdjustmentSelectType",
                             "MaskParameterType", "PresetMask", "Preset::Type"})
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
}

// One application type and which optional groups of names it is expected to publish.
struct ApplicationNamesCase {
    ui::common::ApplicationConfiguration::ApplicationType type;
    bool filmEffects; // the bokeh provider and controller and the decoration controllers
    // Whether the HSL slider's image provider is expected.
    bool hsl;
};

TEST_F(QmlNamesTest, ProvidersAndNamesFollowTheApplicationType)
{
    using Config = ui::common::ApplicationConfiguration;
    // Film effects are expected for ZozuraLumo alone and the HSL provider for ColorLumo alone. The
    // two rows with neither check that the names stay absent.
    const std::vector<ApplicationNamesCase> cases = {
        {Config::Tamber, false, false},
        {Config::ColorLumo, false, true},
        {Config::ZozuraLumo, true, false},
        {Config::HDRLumo, false, false},
    };
    // These context properties come as a group: all present or all absent, by the row's
    // filmEffects flag.
    const std::vector<const char*> filmEffectsNames = {
        "BokehApertureImageController", "BokehDecorationController", "LightLeaksDecorationController",
        "DirtScratchesDecorationController", "LensVignetteController", "ZoomAndRotateBlurDecorationController"};
    for (const ApplicationNamesCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The type has to be set before start(), which publishes the names. The engine is read
        // from the fixture anew in each pass, so no pointer is carried over from the previous
        // application.
        rebuildFor(c.type);
        start();
        // Stops the test if the type did not take hold, since the checks below would then describe
        // another application.
        ASSERT_EQ(Config::instance().type(), c.type);
        EXPECT_NE(engine->imageProvider(QStringLiteral("asyncImageProviderMap")), nullptr);
        // Comparing two booleans checks both directions. For ColorLumo the bokeh provider must be
        // null (false equals false), while the HSL provider must exist (true equals true).
        EXPECT_EQ(engine->imageProvider(QStringLiteral("bokehApertureImageProvider")) != nullptr, c.filmEffects);
        EXPECT_EQ(engine->imageProvider(QStringLiteral("hslSliderImageProvider")) != nullptr, c.hsl);
        for (const char* name : filmEffectsNames) {
            const QVariant value = engine->rootContext()->contextProperty(QString::fromLatin1(name));
            // A missing name and a null object both count as absent here, so either satisfies a
            // row without film effects and neither satisfies one with them.
            EXPECT_EQ(value.isValid() && value.value<QObject*>() != nullptr, c.filmEffects) << name;
        }
    }
}

} // namespace
} // namespace appcontroller_test
