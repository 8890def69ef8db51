import QtQuick
import app
import RingMouseArea 1.0

// The two-tone circle of a point's diameter; dragging its line resizes it.
Rectangle {
    id: root

    property var controlPointId

    signal newDiameterRequested(real diameter)

    color: Constants.colorTransparent
    border.color: Constants.colorFullBlack
    border.width: Geometry.controlPoint.circleWidth
    width: radius * 2
    height: width

    Rectangle {
        anchors.centerIn: parent
        color: Constants.colorTransparent
        border.color: Constants.colorWhite
        border.width: Geometry.controlPoint.circleWidth
        radius: root.radius - root.border.width
        width: radius * 2
        height: width
    }

    RingMouseArea {
        id: mouseArea
        objectName: root.objectName + "_MouseArea"
        anchors.fill: parent
        thickness: Geometry.controlPoint.circleWidthStock
        onNewDiameter: diameter => root.newDiameterRequested(diameter)
        onReleased: FilterParametersControl.localAdjustmentsController.storeHistoryCommand()
    }
}
