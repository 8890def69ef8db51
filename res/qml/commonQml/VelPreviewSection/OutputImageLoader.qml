import QtQuick
import app
import ui.appconfig 1.0

// The output image with the decoration layer of the film-effects
// application: the decorator of the active, enabled dynamic filter.
BaseOutputImageLoader {
    id: root

    readonly property var vaqDecorations: ({
        "FerrikBokehEllipse": "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/Bokeh.qml",
        "FerrikTextureLightLeak": "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/QuarterRectangle.qml",
        "FerrikTextureDirt": "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/QuarterRectangle.qml",
        "FerrikLensVignette": "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/LensVignette.qml",
        "MultiDirectionalBlur": "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/MotionBlur.qml",
        "FerrikMotionBlurZoomRotate": "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/ZoomAndRotateBlur.qml",
        "DoubleExposure": "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/DoubleExposure.qml",
        "Multilens": "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/MultilensRectangleRepeater.qml"
    })

    // Only the applications with dynamic filters publish their list.
    readonly property var filterList: typeof DynamicFiltersListController !== "undefined"
                                      ? DynamicFiltersListController : null
    readonly property string activeEngineKey: filterList ? filterList.activeFilterEngineKey : ""

    // The active filter's key may follow its model: the decorator is chosen again then.
    onActiveEngineKeyChanged: decorationLoader.updateIsActiveState()

    Loader {
        id: decorationLoader
        objectName: "decorationLoader"

        property bool isActiveState: false

        // Through false, so that a change from one enabled filter to
        // another makes a fresh decorator.
        function updateIsActiveState() {
            const model = root.filterList ? root.filterList.activeFilterModel : null
            isActiveState = false
            isActiveState = !!model && model.filterEnabled === true && active
        }

        z: Constants.lowZLevel
        x: -root.imageShift.x
        y: -root.imageShift.y
        active: AppConfig.type === Config.ZozuraLumo && ImageContainer.imageLoaded
        // Also while a point of the filter is to be picked on the photograph
        // (its "Focus" button pressed): the decoration shows what will move.
        visible: (root.previewZoneHovered || (item !== null && item.showDecoration === true)
                  || PointSelectorController.isSelectEnabled)
                 && !root.splitSeparatorPressed

        onActiveChanged: updateIsActiveState()
        onLoaded: {
            item.baseForMapping = root
            // By declaration: a property not set yet reads as undefined.
            if ("previewSize" in item) {
                item.topLeftPosition = Qt.binding(() => root.decorTopLeftPosition)
                item.imageShiftPoint = Qt.binding(() => root.imageShift)
                item.previewSize = Qt.binding(() => root.imagePreviewSection.previewZoneSize)
            }
            if ("zoomController" in item)
                item.zoomController = Qt.binding(() => root.imagePreviewSection.zoomController)
            if ("navigatorController" in item)
                item.navigatorController = Qt.binding(() => root.imagePreviewSection.navigatorController)
        }

        Connections {
            target: root.filterList
            function onActiveFilterModelChanged() { decorationLoader.updateIsActiveState() }
        }
        Connections {
            target: root.filterList ? root.filterList.activeFilterModel : null
            ignoreUnknownSignals: true
            function onFilterEnabledChanged() { decorationLoader.updateIsActiveState() }
        }

        states: State {
            name: "active"
            when: decorationLoader.isActiveState
            StateChangeScript {
                script: {
                    const url = root.vaqDecorations[root.activeEngineKey] || ""
                    if (url !== "" && String(decorationLoader.source) === url)
                        decorationLoader.source = ""
                    decorationLoader.source = url
                }
            }
        }
        transitions: Transition {
            to: ""
            ScriptAction { script: decorationLoader.source = "" }
        }
    }

    Loader {
        z: Constants.lowZLevel
        x: -root.imageShift.x
        y: -root.imageShift.y
        active: decorationLoader.isActiveState
                && root.activeEngineKey === "MultiDirectionalBlur"
        visible: root.previewZoneHovered && active
        source: "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/MotionBlurArrows.qml"
        onLoaded: {
            item.baseForMapping = root
            item.topLeftPosition = Qt.binding(() => root.decorTopLeftPosition)
            item.imageShiftPoint = Qt.binding(() => root.imageShift)
            item.previewSize = Qt.binding(() => root.imagePreviewSection.previewZoneSize)
            item.zoomController = Qt.binding(() => root.imagePreviewSection.zoomController)
            item.navigatorController = Qt.binding(() => root.imagePreviewSection.navigatorController)
        }
    }
}
