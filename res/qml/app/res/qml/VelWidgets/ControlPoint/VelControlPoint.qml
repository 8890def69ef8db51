import QtQuick
import app

// A circular control point: the centre handle, the circle of its diameter
// and the antenna with the diameter and parameter sliders.
VelBaseControlPoint {
    id: root

    property alias controlPointId: circle.controlPointId
    property alias radius: circle.radius
    property alias zoomController: antenna.zoomController

    VelControlPointCircleRadius {
        id: circle
        objectName: root.objectName + "_CircleRadius"
        anchors.centerIn: parent
        visible: root.diameterItemsVisible
        opacity: root.selectedAsMain ? Constants.cpRadiusSelectedOpacity : Constants.cpRadiusNotSelectedOpacity
        onNewDiameterRequested: diameter => root.pointController.setDiameter(root.controlPointId, diameter)
    }

    Item {
        id: antennaOrigin
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -Geometry.controlPoint.circleMargin
    }

    VelBaseControlPointAntenna {
        id: antenna
        objectName: root.objectName + "_Antenna"
        anchors.left: parent.left
        anchors.leftMargin: antennaOrigin.x
        visible: root.diameterItemsVisible
        antennaSlidersVisible: root.localAdjustmentsController.showAntenna && root.selected && cp_selected_as_main
                               && !antenna.radiusSliderPressed
        antennaOriginX: antennaOrigin.x
        antennaOriginY: antennaOrigin.y
        previewZoneHight: root.parent ? root.parent.height : 0
        previewZoneWidth: root.parent ? root.parent.width : 0
        localAdjustmentsController: root.localAdjustmentsController
        slidersModel: root.localAdjustmentsController.localAdjustmentsModel.slidersModel
        radius: root.radius * 2
        onRadiusValueModified: newValue => root.pointController.setDiameter(root.controlPointId, newValue)
        onRadiusEditEnded: root.localAdjustmentsController.storeHistoryCommand()
    }
}
