import QtQuick
import Qt.labs.qmlmodels
import app
import ControlPointType 1.0
import LocalAdjustmentKind 1.0
import PinState 1.0

// The edited image with the layer of local-adjustment widgets over it.
VelImageLoader {
    id: root
    objectName: "ImagePreviewOutputSection"

    required property var imagePreviewSection
    property bool splitSeparatorPressed: false
    property bool previewZoneHovered: false
    property point decorTopLeftPosition: Qt.point(0, 0)
    // Off the section's centre in the side-by-side layouts.
    property point centerOffset: Qt.point(0, 0)
    // The output image's top-left corner in the preview zone's coordinates.
    readonly property point imageShift: Qt.point(
        (imagePreviewSection.previewZoneSize.width - width) / 2 - decorTopLeftPosition.x / 2
            + centerOffset.x,
        (imagePreviewSection.previewZoneSize.height - height) / 2 - decorTopLeftPosition.y / 2
            + centerOffset.y)
    property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController
    property var localAdjustmentsModel: localAdjustmentsController ? localAdjustmentsController.localAdjustmentsModel
                                                                   : null
    property var localAdjustmentsProxyModel: localAdjustmentsController
                                             ? localAdjustmentsController.localAdjustmentsProxyModel : null
    // Longer than the visible area in every direction.
    readonly property real contlrolLineSize: {
        const zoomed = imagePreviewSection.zoomController ? imagePreviewSection.zoomController.zoomedImageSize
                                                          : Qt.size(0, 0)
        const zone = imagePreviewSection.previewZoneSize
        return Math.max(2 * Math.sqrt(zoomed.width * zoomed.width + zoomed.height * zoomed.height),
                        2 * Math.sqrt(zone.width * zone.width + zone.height * zone.height))
    }

    isInput: false
    // Made at once: the first picture shows as soon as it is rendered, not
    // once a later incubation slot makes the image.
    asynchronous: false
    imageProvider: imagePreviewSection.imageProvider

    function localAdjZLevel(isMainSelected, isSelected, isHovered) {
        if (isMainSelected)
            return Constants.mainSelectedZLevel
        if (isSelected)
            return isHovered ? Constants.selectedHoveredZLevel : Constants.selectedZLevel
        return isHovered ? Constants.notSelectedHoveredZLevel : Constants.notSelectedZLevel
    }

    // One on-image widget for each local adjustment, chosen by its kind.
    Loader {
        anchors.fill: parent
        z: Constants.lowZLevel
        asynchronous: true
        sourceComponent: Repeater {
            id: repeater
            objectName: "LocalAdjustmentsRepeater"

            property var childCPSelected: undefined
            readonly property bool hideLAs: {
                const subImage = root.imagePreviewSection.subImageController
                return (subImage && subImage.pinState === PinState.Requested) || root.splitSeparatorPressed
                       || root.imagePreviewSection.hideLA
            }

            visible: !hideLAs
            model: root.localAdjustmentsProxyModel
            delegate: DelegateChooser {
                role: "cp_kind"

                DelegateChoice {
                    roleValue: LocalAdjustmentKind.PositivePoint
                    VelControlPoint {
                        objectName: "ControlPointItem" + index
                        visible: cp_visible && repeater.visible
                        enabled: !root.imagePreviewSection.spacePressed
                        z: root.localAdjZLevel(cp_selected_as_main, cp_selected, cp_hovered)
                        controlPointId: cp_id
                        selected: cp_selected
                        selectedAsMain: cp_selected_as_main
                        selectedAsChild: cp_id === repeater.childCPSelected && cp_selected
                        noChildSelected: repeater.childCPSelected === undefined
                        isMouseOverPreview: root.previewZoneHovered
                        topLeftPosition: root.decorTopLeftPosition
                        localAdjustmentsController: FilterParametersControl.localAdjustmentsController
                        xCenter: cp_geometry.center_ui.x + topLeftPosition.x
                        yCenter: cp_geometry.center_ui.y + topLeftPosition.y
                        radius: cp_geometry.diameter_ui / 2
                        zoomController: root.imagePreviewSection.zoomController
                        onClicked: repeater.childCPSelected = cp_type === ControlPointType.GROUP ? cp_id : undefined
                        onControlPointWasCopied: copiedCpId = repeater.itemAt(repeater.count - 1).controlPointId
                    }
                }
                DelegateChoice {
                    roleValue: LocalAdjustmentKind.PositiveLine
                    VelControlLine {
                        objectName: "ControlLineItem" + index
                        visible: cp_visible && repeater.visible
                        enabled: !root.imagePreviewSection.spacePressed
                        z: root.localAdjZLevel(cp_selected_as_main, cp_selected, cp_hovered)
                        controlPointId: cp_id
                        selected: cp_selected
                        selectedAsMain: cp_selected_as_main
                        selectedAsChild: cp_id === repeater.childCPSelected && cp_selected
                        noChildSelected: repeater.childCPSelected === undefined
                        isMouseOverPreview: root.previewZoneHovered
                        topLeftPosition: root.decorTopLeftPosition
                        localAdjustmentsController: FilterParametersControl.localAdjustmentsController
                        centerPoint: cp_geometry.fullCorrectionPoint_ui
                        outerPoint: cp_geometry.noCorrectionPoint_ui
                        colorPickerPoint: cp_geometry.referenceColorPoint_ui
                        areaWidth: root.imagePreviewSection.width
                        x: -root.imageShift.x
                        y: -root.imageShift.y
                        imageShiftPoint: root.imageShift
                        baseForMapping: root.imagePreviewSection
                        previewSize: root.imagePreviewSection.previewZoneSize
                        outputImageTopLeftPosition: Qt.point(root.x, root.y)
                        controlLineSize: root.contlrolLineSize
                        colorPickerSelected: cp_color_picker_selected
                        onClicked: repeater.childCPSelected = cp_type === ControlPointType.GROUP ? cp_id : undefined
                        onControlPointWasCopied: copiedCpId = repeater.itemAt(repeater.count - 1).controlPointId
                    }
                }
                DelegateChoice {
                    roleValue: LocalAdjustmentKind.EllipticalPoint
                    VelEllipseControlPoint {
                        objectName: "ControlPointItem" + index
                        visible: cp_visible && repeater.visible
                        enabled: !root.imagePreviewSection.spacePressed
                        z: root.localAdjZLevel(cp_selected_as_main, cp_selected, cp_hovered)
                        controlPointId: cp_id
                        selected: cp_selected
                        selectedAsMain: cp_selected_as_main
                        selectedAsChild: cp_id === repeater.childCPSelected && cp_selected
                        noChildSelected: repeater.childCPSelected === undefined
                        isMouseOverPreview: root.previewZoneHovered
                        topLeftPosition: root.decorTopLeftPosition
                        localAdjustmentsController: FilterParametersControl.localAdjustmentsController
                        xCenter: cp_geometry.center_ui.x + topLeftPosition.x
                        yCenter: cp_geometry.center_ui.y + topLeftPosition.y
                        widthRadius: cp_geometry.majorRadius_ui
                        heightRadius: cp_geometry.minorRadius_ui
                        ellipseRotation: cp_geometry.rotation
                        zoomController: root.imagePreviewSection.zoomController
                        colorPickerPoint: cp_geometry.referenceColorPoint_ui
                        baseForMapping: root.imagePreviewSection
                        // The picker lies in the point, which already stands at the centre plus
                        // the layer's offset: both come off the reference point.
                        imageShiftPoint: Qt.point(-cp_geometry.center_ui.x - topLeftPosition.x,
                                                  -cp_geometry.center_ui.y - topLeftPosition.y)
                        outputImageTopLeftPosition: Qt.point(root.x, root.y)
                        colorPickerSelected: cp_color_picker_selected
                        onClicked: repeater.childCPSelected = cp_type === ControlPointType.GROUP ? cp_id : undefined
                        onControlPointWasCopied: copiedCpId = repeater.itemAt(repeater.count - 1).controlPointId
                    }
                }
                DelegateChoice {
                    roleValue: LocalAdjustmentKind.PositivePolygon
                    VelControlPolygon {
                        objectName: "ControlPolygonItem" + index
                        visible: cp_visible && repeater.visible
                        enabled: !root.imagePreviewSection.spacePressed
                        z: root.localAdjZLevel(cp_selected_as_main, cp_selected, cp_hovered)
                        x: -root.imageShift.x
                        y: -root.imageShift.y
                        width: root.imagePreviewSection.previewZoneSize.width
                        height: root.imagePreviewSection.previewZoneSize.height
                        controlPointId: cp_id
                        localAdjustmentsController: FilterParametersControl.localAdjustmentsController
                        localAdjustmentsModel: FilterParametersControl.localAdjustmentsController.localAdjustmentsModel
                        polygon: cp_geometry.polygon_ui
                        createMode: !cp_geometry.complete
                        selected: cp_selected
                        selectedAsMain: cp_selected_as_main
                        selectedAsChild: cp_id === repeater.childCPSelected && cp_selected
                        noChildSelected: repeater.childCPSelected === undefined
                        isMouseOverPreview: root.previewZoneHovered
                        topLeftPosition: root.decorTopLeftPosition
                        outputImageTopLeftPosition: Qt.point(root.x, root.y)
                        imageShiftPoint: root.imageShift
                        baseForMapping: root.imagePreviewSection
                        xCenter: cp_geometry.center_ui.x + topLeftPosition.x
                        yCenter: cp_geometry.center_ui.y + topLeftPosition.y
                        colorPickerPoint: cp_geometry.referenceColorPoint_ui
                        colorPickerSelected: cp_color_picker_selected
                        onClicked: repeater.childCPSelected = cp_type === ControlPointType.GROUP ? cp_id : undefined
                        onControlPointWasCopied: copiedCpId = repeater.itemAt(repeater.count - 1).controlPointId
                    }
                }
                DelegateChoice {
                    roleValue: LocalAdjustmentKind.LuminosityMask
                    VelLuminosityMask {
                        objectName: "ControlPointItem" + index
                        visible: cp_visible && repeater.visible
                        enabled: !root.imagePreviewSection.spacePressed
                        z: root.localAdjZLevel(cp_selected_as_main, cp_selected, cp_hovered)
                        controlPointId: cp_id
                        xCenter: cp_geometry.center_ui.x + topLeftPosition.x
                        yCenter: cp_geometry.center_ui.y + topLeftPosition.y
                        selected: cp_selected
                        selectedAsMain: cp_selected_as_main
                        selectedAsChild: cp_id === repeater.childCPSelected && cp_selected
                        noChildSelected: repeater.childCPSelected === undefined
                        isMouseOverPreview: root.previewZoneHovered
                        topLeftPosition: root.decorTopLeftPosition
                        localAdjustmentsController: FilterParametersControl.localAdjustmentsController
                        onClicked: repeater.childCPSelected = cp_type === ControlPointType.GROUP ? cp_id : undefined
                        onControlPointWasCopied: copiedCpId = repeater.itemAt(repeater.count - 1).controlPointId
                    }
                }
                // The kinds without a widget here.
                DelegateChoice {
                    Item {}
                }
            }
        }
    }
}
