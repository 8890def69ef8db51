import QtQuick
import app

// The bokeh filter's overlay: the ellipse or the tilt-shift band, as the
// filter's switch says; the inputs follow into whichever view is loaded.
Loader {
    id: root

    property var baseForMapping
    property point topLeftPosition
    property size previewSize
    property point imageShiftPoint
    readonly property bool showDecoration: BokehDecorationController.showDecoration
    property var zoomController: null

    width: previewSize.width
    height: previewSize.height
    source: BokehDecorationController.switcherState !== 0
            ? "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/BokehTilt.qml"
            : "qrc:/app/res/qml/VelPreviewSection/FilterDecorators/BokehElipse.qml"

    Binding { target: root.item; property: "baseForMapping"; value: root.baseForMapping; when: root.item !== null }
    Binding { target: root.item; property: "topLeftPosition"; value: root.topLeftPosition; when: root.item !== null }
    Binding { target: root.item; property: "imageShiftPoint"; value: root.imageShiftPoint; when: root.item !== null }
    Binding { target: root.item; property: "zoomController"; value: root.zoomController; when: root.item !== null }
}
