import QtQuick
import app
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
    imageProvider: imagePreviewSection.imageProvider

    function localAdjZLevel(isMainSelected, isSelected, isHovered) {
        if (isMainSelected)
            return Constants.mainSelectedZLevel
        if (isSelected)
            return isHovered ? Constants.selectedHoveredZLevel : Constants.selectedZLevel
        return isHovered ? Constants.notSelectedHoveredZLevel : Constants.notSelectedZLevel
    }

    // The widgets themselves come with the local-adjustment views; the
    // layer holds their model and the rules that hide it.
    Loader {
        anchors.fill: parent
        z: Constants.lowZLevel
        asynchronous: true
        sourceComponent: Repeater {
            objectName: "LocalAdjustmentsRepeater"

            property var childCPSelected: undefined
            readonly property bool hideLAs: {
                const subImage = root.imagePreviewSection.subImageController
                return (subImage && subImage.pinState === PinState.Requested) || root.splitSeparatorPressed
                       || root.imagePreviewSection.hideLA
            }

            visible: !hideLAs
            model: root.localAdjustmentsProxyModel
        }
    }
}
