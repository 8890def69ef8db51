import QtQuick
import app
import PinState 1.0
import LocalAdjustmentKind 1.0

// The rubber band over the preview: a drag selects the local adjustments
// (and the noise rectangles) inside it, a click on an empty spot clears
// the selection, Shift adds to it.
MouseArea {
    id: root

    property Item overlayParent
    property Item imageSection
    property point areaOffset: Qt.point(0, 0)
    property var subImageController
    property bool spacePressed: false
    property point initialClickPos: Qt.point(0, 0)
    property var localAdjustmentsController
    property bool disabled: false
    readonly property alias areaItem: band.item

    signal activated()

    readonly property bool placing: {
        if (typeof VignetteController !== "undefined" && VignetteController.isPlacingVignetteCenterEnabled)
            return true
        if (typeof NoiseMeasureController !== "undefined" && NoiseMeasureController.isAddingAreaEnabled)
            return true
        if (typeof PointSelectorController !== "undefined" && PointSelectorController.isSelectEnabled)
            return true
        if (typeof MotionBlurDecorationController !== "undefined" && MotionBlurDecorationController.isSelectEnabled)
            return true
        return false
    }

    visible: !disabled && !(subImageController && subImageController.pinState === PinState.Requested)
             && !spacePressed && !placing
    enabled: visible

    onSpacePressedChanged: if (spacePressed) band.item = null

    component RubberBand: Rectangle {
        border.width: Geometry.previewSection.selectionBorderSize
        border.color: Constants.colorWhite
        color: Constants.colorWhite50PercentTransparent
        z: Constants.selectionOverlayLevel
    }

    // The band lives in the overlay parent; destruction is deferred, the
    // reference is dropped at once.
    QtObject {
        id: band
        property Item item: null
        onItemChanged: {
            if (previous && previous !== item)
                previous.destroy()
            previous = item
        }
        property Item previous: null
    }
    Component {
        id: bandComponent
        RubberBand {}
    }

    onPressed: (mouse) => {
        if (localAdjustmentsController
                && localAdjustmentsController.addingLocalAdjustment !== LocalAdjustmentKind.None) {
            mouse.accepted = false
            return
        }
        root.activated()
        band.item = null
        initialClickPos = Qt.point(mouse.x, mouse.y)
        band.item = bandComponent.createObject(overlayParent, {x: mouse.x, y: mouse.y, width: 0, height: 0})
    }
    onPositionChanged: (mouse) => {
        const item = band.item
        if (!item)
            return
        item.x = Math.min(initialClickPos.x, mouse.x)
        item.width = Math.abs(mouse.x - initialClickPos.x)
        item.y = Math.min(initialClickPos.y, mouse.y)
        item.height = Math.abs(mouse.y - initialClickPos.y)
    }
    onReleased: (mouse) => {
        initialClickPos = Qt.point(0, 0)
        const item = band.item
        if (!item)
            return
        const corner = root.mapToItem(imageSection, item.x, item.y)
        const rect = Qt.rect(corner.x - areaOffset.x, corner.y - areaOffset.y, item.width, item.height)
        const append = (mouse.modifiers & Qt.ShiftModifier) !== 0
        if (localAdjustmentsController)
            localAdjustmentsController.selectLocalAdjustmentsByRect(rect, append)
        if (typeof NoiseMeasureController !== "undefined" && NoiseMeasureController.noiseRectanglesVisible)
            NoiseMeasureController.selectElementsByRect(rect, append)
        band.item = null
    }
}
