import QtQuick
import app

// The frame of the multilens sub-image under the pointer: one loader per
// cell of the layouts, active only for the cell the pointer is over.
Item {
    id: root

    property var baseForMapping
    property point topLeftPosition
    property size previewSize
    property point imageShiftPoint
    readonly property int imgHalfDiagonal: zoomController
        ? Math.sqrt(Math.pow(zoomController.zoomedImageSize.width, 2)
                    + Math.pow(zoomController.zoomedImageSize.height, 2)) / 2 : 0
    property var zoomController: null
    property var navigatorController: null

    Repeater {
        anchors.fill: parent
        model: MultilensRectangelsModel

        delegate: Loader {
            id: cell

            required property int index
            required property bool rectangleActive
            required property real centerX
            required property real centerY

            active: rectangleActive
            sourceComponent: MultilensRectangle {
                elementIdx: cell.index
                imgHalfDiagonal: root.imgHalfDiagonal
                objectToMap: root.baseForMapping
                width: root.previewSize.width
                height: root.previewSize.height
                previewSize: root.previewSize
                topLeftPosition: root.topLeftPosition
                imageShiftPoint: root.imageShiftPoint
                zoomController: root.zoomController
                centerPosition: Qt.point(cell.centerX, cell.centerY)
            }

            onLoaded: MultilensController.updateDecorationPositionAndSize(index)
        }
    }

    Connections {
        target: root.navigatorController
        ignoreUnknownSignals: true
        function onImageUpdateRequested() { MultilensController.updateDecorationsPositionAndSize() }
    }
    Connections {
        target: DynamicFiltersListController.activeFilterModel
        ignoreUnknownSignals: true
        function onDataChanged() { MultilensController.updateDecorationsPositionAndSize() }
    }
}
