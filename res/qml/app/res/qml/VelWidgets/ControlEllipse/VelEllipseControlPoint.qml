import QtQuick
import app

// An elliptical control point: the centre handle, the turned outline with
// its four axis handles, the antenna and the point's own colour picker.
VelBaseControlPoint {
    id: root

    property alias controlPointId: ellipse.controlPointId
    property alias widthRadius: ellipse.widthRadius
    property alias heightRadius: ellipse.heightRadius
    property alias ellipseRotation: ellipse.ellipseRotation
    property alias zoomController: antenna.zoomController
    property point colorPickerPoint: Qt.point(0, 0)
    property var baseForMapping
    property point imageShiftPoint: Qt.point(0, 0)
    property point outputImageTopLeftPosition: Qt.point(0, 0)
    property bool colorPickerSelected: false

    pointController: localAdjustmentsController ? localAdjustmentsController.geometries.ellipseControlPoint
                                                : undefined
    colorPicker: laColorPicker

    VelControlPointEllipseRadius {
        id: ellipse
        objectName: root.objectName + "_EllipseRadius"
        anchors.centerIn: parent
        visible: root.diameterItemsVisible
        opacity: root.selectedAsMain ? Constants.enabledOpacityLevel : Constants.cpRadiusNotSelectedOpacity
        // Above the antenna: its diameter slider runs over the right handle
        // at the usual radii, and a handle must stay within reach.
        z: 1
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
        visible: root.localAdjustmentsController.showAntenna && root.selected && cp_selected_as_main
                 && root.isMouseOverPreview
        antennaSlidersVisible: !antenna.radiusSliderPressed
        antennaOriginX: antennaOrigin.x
        antennaOriginY: antennaOrigin.y
        previewZoneHight: root.parent ? root.parent.height : 0
        previewZoneWidth: root.parent ? root.parent.width : 0
        localAdjustmentsController: root.localAdjustmentsController
        slidersModel: root.localAdjustmentsController.localAdjustmentsModel.slidersModel
        radius: root.heightRadius * 2
        // Above zero, so that the slider never loses the ratio of the radii.
        radiusMinValue: zoomController ? Math.hypot(zoomController.zoomedImageSize.width,
                                                    zoomController.zoomedImageSize.height) * 0.001
                                       : 0
        onRadiusValueModified: newValue => {
            // A zero height radius has no ratio to keep: the width follows the new height.
            const scale = root.heightRadius > 0 ? newValue / 2 / root.heightRadius : 1
            const width = root.heightRadius > 0 ? root.widthRadius * scale : newValue / 2
            root.pointController.setNewSize(root.controlPointId, newValue / 2, width)
        }
        onRadiusEditEnded: root.localAdjustmentsController.storeHistoryCommand()
    }

    VelLAColorPicker {
        id: laColorPicker
        canBeVisible: false
        isMouseOverPreview: root.isMouseOverPreview
        localAdjustmentsController: root.localAdjustmentsController
        parentObjectName: root.objectName
        controlPointId: root.controlPointId
        copiedCpId: root.copiedCpId
        baseForMapping: root.baseForMapping
        outputImageTopLeftPosition: root.outputImageTopLeftPosition
        hotSpotX: root.colorPickerPoint.x + root.imageShiftPoint.x + root.topLeftPosition.x
        hotSpotY: root.colorPickerPoint.y + root.imageShiftPoint.y + root.topLeftPosition.y
        onReleased: root.released()
    }
}
