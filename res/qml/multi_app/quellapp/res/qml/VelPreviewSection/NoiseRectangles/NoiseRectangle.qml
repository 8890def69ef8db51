import QtQuick
import HandlerType 1.0
import LocalAdjustmentSelectType 1.0
import app
import multi_app

// One noise-measuring rectangle over the output image. It only reports
// gestures: a press selects, the body drags, sides and corners resize; the
// noise measure controller keeps the rectangle. Width and height turn
// negative while a side is dragged across the opposite one.
MouseArea {
    id: root

    property bool selected: false
    property int rectIndex: -1
    property var handleIcon: "qrc:/multi_app/res/images/noiseRectangle/handles-square-idle-grey.svg"
    property var vertSource: "qrc:/multi_app/res/images/noiseRectangle/line-v-white.svg"
    property var horizSource: "qrc:/multi_app/res/images/noiseRectangle/line-h-white.svg"
    property point moveStartPoint: Qt.point(0, 0)
    readonly property bool invertHandle: (width > 0) !== (height > 0)

    readonly property real lineWidth: QuellGeometry.noiseRectangle.lineWidth
    readonly property real handleSize: QuellGeometry.noiseRectangle.handleSize

    function handlePress(mouse) {
        moveStartPoint = Qt.point(mouse.x, mouse.y)
        if (mouse.modifiers & Qt.ControlModifier)
            NoiseMeasureController.selectRect(rectIndex, !selected, LocalAdjustmentSelectType.AddSelect)
        else if (mouse.modifiers & Qt.ShiftModifier)
            NoiseMeasureController.selectRect(rectIndex, true, LocalAdjustmentSelectType.AddSelect)
        else if (!selected)
            NoiseMeasureController.selectRect(rectIndex, true, LocalAdjustmentSelectType.SimpleSelect)
    }
    function cornerMargin(dimension) {
        return dimension > 0 ? QuellGeometry.noiseRectangle.handleNegativeMargin
                             : QuellGeometry.noiseRectangle.handleInvertedNegMargin
    }

    objectName: "noiseRectangle" + rectIndex
    hoverEnabled: true
    cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
    onPressed: (mouse) => {
        handlePress(mouse)
        forceActiveFocus()
    }
    onPositionChanged: (mouse) => {
        if (pressed)
            NoiseMeasureController.moveHandler(rectIndex, HandlerType.CENTER,
                                               Qt.point(mouse.x - moveStartPoint.x, mouse.y - moveStartPoint.y))
    }

    component Handle: VaqDecoratorHandle {
        required property int handlerType
        objectToMap: root.parent
        useHandCursor: false
        onPressed: (mouse) => root.handlePress(mouse)
        onPressedChanged: NoiseMeasureController.normalizeRect(root.rectIndex)
        onHandlerMoved: (handleId, newPos) => NoiseMeasureController.moveHandler(root.rectIndex, handlerType, newPos)
    }

    Handle {
        objectName: "noiseRectangleLeft"
        handlerType: HandlerType.LEFT
        anchors.left: parent.left
        anchors.leftMargin: root.width < 0 ? QuellGeometry.noiseRectangle.sideNegativeMargin : 0
        y: root.height < 0 ? root.height : 0
        height: Math.abs(root.height)
        width: root.lineWidth
        defaultIconUrl: root.vertSource
        handleShape: Qt.SizeHorCursor
    }
    Handle {
        objectName: "noiseRectangleTop"
        handlerType: HandlerType.TOP
        anchors.top: parent.top
        anchors.topMargin: root.height < 0 ? QuellGeometry.noiseRectangle.sideNegativeMargin : 0
        x: root.width < 0 ? root.width : 0
        width: Math.abs(root.width)
        height: root.lineWidth
        defaultIconUrl: root.horizSource
        handleShape: Qt.SizeVerCursor
    }
    Handle {
        objectName: "noiseRectangleRight"
        handlerType: HandlerType.RIGHT
        anchors.right: parent.right
        anchors.rightMargin: root.width < 0 ? QuellGeometry.noiseRectangle.sideNegativeMargin : 0
        y: root.height < 0 ? root.height : 0
        height: Math.abs(root.height)
        width: root.lineWidth
        defaultIconUrl: root.vertSource
        handleShape: Qt.SizeHorCursor
    }
    Handle {
        objectName: "noiseRectangleBottom"
        handlerType: HandlerType.BOTTOM
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.height < 0 ? QuellGeometry.noiseRectangle.sideNegativeMargin : 0
        x: root.width < 0 ? root.width : 0
        width: Math.abs(root.width)
        height: root.lineWidth
        defaultIconUrl: root.horizSource
        handleShape: Qt.SizeVerCursor
    }
    Handle {
        objectName: "noiseRectangleTopLeft"
        handlerType: HandlerType.TOPLEFT
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: root.cornerMargin(root.width)
        anchors.topMargin: root.cornerMargin(root.height)
        width: root.handleSize
        height: root.handleSize
        defaultIconUrl: root.handleIcon
        handleShape: root.invertHandle ? Qt.SizeBDiagCursor : Qt.SizeFDiagCursor
    }
    Handle {
        objectName: "noiseRectangleTopRight"
        handlerType: HandlerType.TOPRIGHT
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: root.cornerMargin(root.width)
        anchors.topMargin: root.cornerMargin(root.height)
        width: root.handleSize
        height: root.handleSize
        defaultIconUrl: root.handleIcon
        handleShape: root.invertHandle ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor
    }
    Handle {
        objectName: "noiseRectangleBottomRight"
        handlerType: HandlerType.BOTTOMRIGHT
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: root.cornerMargin(root.width)
        anchors.bottomMargin: root.cornerMargin(root.height)
        width: root.handleSize
        height: root.handleSize
        defaultIconUrl: root.handleIcon
        handleShape: root.invertHandle ? Qt.SizeBDiagCursor : Qt.SizeFDiagCursor
    }
    Handle {
        objectName: "noiseRectangleBottomLeft"
        handlerType: HandlerType.BOTTOMLEFT
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: root.cornerMargin(root.width)
        anchors.bottomMargin: root.cornerMargin(root.height)
        width: root.handleSize
        height: root.handleSize
        defaultIconUrl: root.handleIcon
        handleShape: root.invertHandle ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor
    }

    states: [
        State {
            name: "Selected"
            when: root.selected
            PropertyChanges {
                target: root
                handleIcon: "qrc:/multi_app/res/images/noiseRectangle/handles-square-selected.svg"
                vertSource: "qrc:/multi_app/res/images/noiseRectangle/line-v-yellow.svg"
                horizSource: "qrc:/multi_app/res/images/noiseRectangle/line-h-yellow.svg"
            }
        },
        State {
            name: "Hovered"
            when: root.containsMouse
            PropertyChanges {
                target: root
                handleIcon: "qrc:/multi_app/res/images/noiseRectangle/handles-square-selected.svg"
            }
        }
    ]
}
