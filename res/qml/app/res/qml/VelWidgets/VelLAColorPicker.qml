import QtQuick
import app
import velControls
import LocalAdjustmentSelectType 1.0

// The dropper whose tip marks a local adjustment's reference colour point.
// It never moves itself: a drag reports where the tip is wanted, and the
// controller's point comes back through the host's hot spot.
SvgImage {
    id: root

    property var localAdjustmentsController
    property var parentObjectName
    property var controlPointId
    property var copiedCpId: undefined
    property var baseForMapping
    property var outputImageTopLeftPosition
    property bool canBeVisible: true
    property bool isMouseOverPreview: true
    property point hotSpotOffset: Qt.point(0, colorPickerMouseArea.height)
    required property double hotSpotX
    required property double hotSpotY

    signal released()

    objectName: parentObjectName + "_ColorPickerImage"
    x: hotSpotX - hotSpotOffset.x
    y: hotSpotY - hotSpotOffset.y
    width: Geometry.localAdjustmentGeometry.colorPickerSize
    height: Geometry.localAdjustmentGeometry.colorPickerSize
    source: "qrc:/app/res/images/color-picker-la/cursor.svg"
    visible: canBeVisible && isMouseOverPreview && !!localAdjustmentsController
             && (localAdjustmentsController.colorPickerSelected || !localAdjustmentsController.colorPickerEnabled)

    function mapToBase(thisItem, x, y) {
        const p = thisItem.mapToItem(baseForMapping, x + hotSpotOffset.x, y + hotSpotOffset.y)
        return Qt.point(p.x - outputImageTopLeftPosition.x, p.y - outputImageTopLeftPosition.y)
    }

    MouseArea {
        id: colorPickerMouseArea
        objectName: root.parentObjectName + "_ColorPickerMouseArea"
        anchors.fill: parent
        hoverEnabled: true
        property point handleOffset

        onPressed: mouse => handleOffset = Qt.point(mouse.x, mouse.y)
        onPositionChanged: mouse => {
            if (!pressed)
                return
            const withInking = (mouse.modifiers & Qt.ControlModifier) !== 0
            // The host's own selection, found in the host document's scope.
            if (withInking && !selected)
                root.localAdjustmentsController.selectLocalAdjustment(root.controlPointId, true,
                                                                      LocalAdjustmentSelectType.SimpleSelect)
            root.localAdjustmentsController.moveColorPicker(
                        root.copiedCpId == undefined ? root.controlPointId : root.copiedCpId,
                        root.mapToBase(colorPickerMouseArea, mouse.x - handleOffset.x, mouse.y - handleOffset.y),
                        withInking)
        }
        // The end of the press, also when hiding the picker takes the grab away.
        onPressedChanged: if (!pressed) root.released()
    }
}
