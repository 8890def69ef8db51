// What QML sees of the image view: the level, mode and pin names, the zoom
// box bound to its model, and the refusal of types QML must not create.
#include "ImageViewFixture.h"

#include "QmlScene.h"
#include "image/SubImageUIController.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

// Loads small QML documents and compares what they resolve to with the C++ side. One test keeps a
// scene bound to the zoom controller: bindings read the zoom model, and a QML function changes the
// level, which the controller and the scene's own binding must then both report. The other test
// compiles one document per type on a separate engine and expects creation to fail with the reason
// given at registration.
class QmlTypesTest : public PreviewControllers {};

TEST_F(QmlTypesTest, NamesAndTheZoomBox)
{
    // The image comes before the scene, so the first evaluation of the bindings already sees the
    // zoom state of a shown image.
    showImage({6000, 4000}, {1000, 800});
    // The guards on box.count and currentIndex are needed: bindings can run before the Repeater
    // has made its items, or while no row is selected, and selectedLevel then reads -1.
    qmlitems_test::QmlScene scene(R"(
        import QtQuick
        import ZoomLevel 1.0
        import PreviewZoneMode 1.0
        import PinState 1.0
        Item {
            width: 100; height: 100
            property var names: [ZoomLevel.FIT, ZoomLevel.CUSTOM, ZoomLevel.ORIGINAL, ZoomLevel.RATIO_100,
                                 ZoomLevel.RATIO_1600, PreviewZoneMode.SIDE_BY_SIDE_VERTICAL, PinState.Pinned]
            property int rows: box.count
            property string firstLabel: box.count > 0 ? box.itemAt(0).label : ""
            property int selectedLevel: ZoomController.zoomModel.currentIndex < 0 ? -1
                : ZoomController.zoomModel.getItem(ZoomController.zoomModel.currentIndex).zoom_level
            Repeater {
                id: box
                model: ZoomController.zoomModel
                Item { property string label: scale_factor + "%"; property bool active: is_active }
            }
            function choose(row) { ZoomController.zoomUI(ZoomController.zoomModel.getItem(row).zoom_level, true) }
        })",
                                  {{"ZoomController", &zoom()}});
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    // ORIGINAL and RATIO_100 are two names of the value 12. SIDE_BY_SIDE_VERTICAL is 5, the same
    // number the settings keep for that mode.
    EXPECT_EQ(scene.root()->property("names").toList(), (QVariantList{0, 6, 12, 12, 18, 5, 2}));
    EXPECT_EQ(scene.root()->property("rows").toInt(), 12);
    EXPECT_EQ(scene.root()->property("firstLabel").toString(), "10%");

    // A QML function without parameter types takes QVariant arguments, so the row is passed as
    // one. Row 7 holds level 14.
    QMetaObject::invokeMethod(scene.root(), "choose", Q_ARG(QVariant, 7));
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::RATIO_200);
    EXPECT_EQ(scene.root()->property("selectedLevel").toInt(), 14);
}

TEST_F(QmlTypesTest, ControllersAreNotCreatedInQml)
{
    // QML type registrations hold for the whole process, so those made while this scene is set up
    // also count for the engine below.
    qmlitems_test::QmlScene registered("import QtQuick\nItem {}");
    ASSERT_TRUE(registered.ok());
    // The reason is free text and need not repeat the type's name: LuminanceControllerType answers
    // with LuminanceController.
    const std::vector<std::pair<QByteArray, QString>> refused = {
        {"import VelTypes 1.0\nZoomUIController {}", "Can not create ZoomUIController in QML"},
        {"import VelTypes 1.0\nImagePreviewZoneController {}", "Can not create ImagePreviewZoneController in QML"},
        {"import VelTypes 1.0\nNavigatorUIController {}", "Can not create NavigatorUIController in QML"},
        {"import VelTypes 1.0\nSubImageUIController {}", "Can not create SubImageUIController in QML"},
        {"import VelTypes 1.0\nHistogramControllerType {}", "Can not create HistogramControllerType in QML"},
        {"import VelTypes 1.0\nLuminanceControllerType {}", "Can not create LuminanceController in QML"},
        {"import PinState 1.0\nPinState {}", "Can not create PinState in QML"},
        {"import ZoomLevel 1.0\nZoomLevel {}", "Can not create ZoomLevel in QML"},
        {"import PreviewZoneMode 1.0\nPreviewZoneMode {}", "Can not create PreviewZoneMode in QML"},
    };
    QQmlEngine engine;
    for (const auto& [document, reason] : refused) {
        QQmlComponent component(&engine);
        // The URL only gives the inline document a base and a name for error messages; nothing is
        // loaded from it.
        component.setData(document, QUrl("qrc:/imageview/Refused.qml"));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_EQ(object, nullptr) << document.toStdString();
        EXPECT_TRUE(component.errorString().contains(reason)) << component.errorString().toStdString();
    }
}

} // namespace
} // namespace imageview_test
