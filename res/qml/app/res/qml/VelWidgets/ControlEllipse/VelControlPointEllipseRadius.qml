import QtQuick
import QtQuick.Shapes
import app
import EllipseMouseArea 1.0

// The two-tone outline of an elliptical point, turned by its rotation, with
// the ring that scales it and the four handles at the ends of its axes.
Shape {
    id: root

    readonly property bool handlesAreMirrored: topHandle.handleMirrored || bottomHandle.handleMirrored
                                               || leftHandle.handleMirrored || rightHandle.handleMirrored
    property var controlPointId
    property real widthRadius
    property real heightRadius
    property real ellipseRotation
    readonly property real handleOffset: Geometry.ellipticalPoint.handleOffset
    readonly property var geometryController: FilterParametersControl.localAdjustmentsController.geometries
                                              .ellipseControlPoint

    width: (widthRadius + handleOffset) * 2
    height: (heightRadius + handleOffset) * 2
    layer.enabled: true
    layer.smooth: true
    layer.samples: 8
    antialiasing: true
    rotation: ellipseRotation

    ShapePath {
        objectName: "OuterBorder"
        strokeWidth: Geometry.controlPoint.circleWidth
        strokeColor: Constants.colorBlack20PercentTransparent
        fillColor: Constants.colorTransparent
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathAngleArc {
            centerX: root.width / 2
            centerY: root.height / 2
            radiusX: root.widthRadius
            radiusY: root.heightRadius
            startAngle: 0
            sweepAngle: 360
        }
    }

    ShapePath {
        objectName: "InnerBorder"
        strokeWidth: Geometry.controlPoint.circleWidth
        strokeColor: Constants.colorWhite20PercentTransparent
        fillColor: Constants.colorTransparent
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        PathAngleArc {
            centerX: root.width / 2
            centerY: root.height / 2
            radiusX: root.widthRadius - Geometry.controlPoint.circleWidth
            radiusY: root.heightRadius - Geometry.controlPoint.circleWidth
            startAngle: 0
            sweepAngle: 360
        }
    }

    EllipseMouseArea {
        id: ringMouseArea
        objectName: root.objectName + "_MouseArea"
        anchors.fill: parent
        majorRadius: root.widthRadius
        minorRadius: root.heightRadius
        angle: root.ellipseRotation
        onResizeEllipse: coeficient => root.geometryController.setNewSize(root.controlPointId,
                                                                           root.heightRadius * coeficient,
                                                                           root.widthRadius * coeficient)
        onResetSize: root.geometryController.resetSize(root.controlPointId)
        onReleased: FilterParametersControl.localAdjustmentsController.storeHistoryCommand()
    }

    EllipseHandle {
        id: topHandle
        objectName: "topHandle"
        type: EllipseHandle.HandlePlacement.Top
        controlPointId: root.controlPointId
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: root.handlesAreMirrored ? parent.bottom : parent.top
        anchors.verticalCenterOffset: root.handlesAreMirrored ? -root.handleOffset : root.handleOffset
    }

    EllipseHandle {
        id: bottomHandle
        objectName: "bottomHandle"
        type: EllipseHandle.HandlePlacement.Bottom
        controlPointId: root.controlPointId
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: root.handlesAreMirrored ? parent.top : parent.bottom
        anchors.verticalCenterOffset: root.handlesAreMirrored ? root.handleOffset : -root.handleOffset
    }

    EllipseHandle {
        id: leftHandle
        objectName: "leftHandle"
        type: EllipseHandle.HandlePlacement.Left
        controlPointId: root.controlPointId
        anchors.verticalCenter: parent.verticalCenter
        anchors.horizontalCenter: root.handlesAreMirrored ? parent.right : parent.left
        anchors.horizontalCenterOffset: root.handlesAreMirrored ? -root.handleOffset : root.handleOffset
    }

    EllipseHandle {
        id: rightHandle
        objectName: "rightHandle"
        type: EllipseHandle.HandlePlacement.Right
        controlPointId: root.controlPointId
        anchors.verticalCenter: parent.verticalCenter
        anchors.horizontalCenter: root.handlesAreMirrored ? parent.left : parent.right
        anchors.horizontalCenterOffset: root.handlesAreMirrored ? root.handleOffset : -root.handleOffset
    }
}
