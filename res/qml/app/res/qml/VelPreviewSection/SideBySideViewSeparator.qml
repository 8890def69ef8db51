import QtQuick
import QtQuick.Controls.Basic
import app
import velControls
import PreviewZoneMode 1.0
import ZoomLevel 1.0

// The fixed line between the two side-by-side images, with the button that
// turns the arrangement and keeps a fitted or filled zoom fitted or filled.
Item {
    id: root

    property var previewZoneController
    property var zoomController
    property size visibleAreaSize

    // The half-fit and half-fill levels of the other arrangement; -1: none.
    function rotatedZoomLevel(level) {
        switch (level) {
        case ZoomLevel.FIT_V_HALF: return ZoomLevel.FIT_H_HALF
        case ZoomLevel.FIT_H_HALF: return ZoomLevel.FIT_V_HALF
        case ZoomLevel.FILL_V_HALF: return ZoomLevel.FILL_H_HALF
        case ZoomLevel.FILL_H_HALF: return ZoomLevel.FILL_V_HALF
        }
        return -1
    }

    Rectangle {
        anchors.fill: parent
        color: Constants.colorTransparent
    }

    Rectangle {
        id: line
        objectName: "splitLine"
        anchors.centerIn: parent
        color: Constants.colorFullBlack
        opacity: Constants.splitViewSeparatorOpacity
    }

    // A faint light edge beside the line.
    SoftShadow {
        id: shadow
        anchors.fill: line
        radius: Geometry.sideBySideViewSeparator.splitLineRadius
        color: Constants.colorWhite
        opacity: 0.1
    }

    Button {
        id: rotateButton
        objectName: "rotateButton"
        anchors.centerIn: parent
        width: Geometry.sideBySideViewSeparator.buttonComparisonRotateWidth
        height: Geometry.sideBySideViewSeparator.buttonComparisonRotateWidth
        text: ""
        padding: 0
        background: SvgImage {
            width: rotateButton.width
            height: rotateButton.height
            source: rotateButton.hovered ? "qrc:/app/res/images/imagePreview/Button-ComparisonRotateHover.svg"
                                         : "qrc:/app/res/images/imagePreview/Button-ComparisonRotate.svg"
        }
        onClicked: {
            root.previewZoneController.mode =
                root.previewZoneController.mode === PreviewZoneMode.SIDE_BY_SIDE_VERTICAL
                ? PreviewZoneMode.SIDE_BY_SIDE_HORIZONTAL : PreviewZoneMode.SIDE_BY_SIDE_VERTICAL
            const level = root.rotatedZoomLevel(root.zoomController.zoomLevel)
            if (level >= 0)
                root.zoomController.zoomUI(level, false)
        }
    }

    states: [
        State {
            name: "vertical"
            PropertyChanges {
                root.height: root.visibleAreaSize.height
                line.width: Geometry.sideBySideViewSeparator.splitLineWidth
                line.height: root.visibleAreaSize.height
                shadow.horizontalOffset: Geometry.sideBySideViewSeparator.splitLineOffset
                shadow.verticalOffset: 0
            }
        },
        State {
            name: "horizontal"
            PropertyChanges {
                root.width: root.visibleAreaSize.width
                line.width: root.visibleAreaSize.width
                line.height: Geometry.sideBySideViewSeparator.splitLineWidth
                shadow.horizontalOffset: 0
                shadow.verticalOffset: Geometry.sideBySideViewSeparator.splitLineOffset
            }
        }
    ]
}
