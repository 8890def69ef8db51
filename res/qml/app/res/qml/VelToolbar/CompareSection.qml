import QtQuick
import QtQuick.Controls.Basic
import app
import InstantHelpID 1.0
import PreviewZoneMode 1.0
import ZoomLevel 1.0

// Quick compare (held), split and side-by-side views of input and result.
// The mode is always written before the zoom follows it.
SectionTemplate {
    id: section

    property var previewZoneController
    property var zoomController

    function isMode(first, second) {
        const mode = previewZoneController.mode
        return mode === first || mode === second
    }
    function isLevel(first, second) {
        const level = zoomController.zoomLevel
        return level === first || level === second
    }
    function checkModeButton() {
        if (!previewZoneController)
            return
        if (isMode(PreviewZoneMode.SPLIT_VERTICAL, PreviewZoneMode.SPLIT_HORIZONTAL))
            checkButton("compare_2_button")
        else if (isMode(PreviewZoneMode.SIDE_BY_SIDE_VERTICAL, PreviewZoneMode.SIDE_BY_SIDE_HORIZONTAL))
            checkButton("compare_3_button")
        else
            checkButton("compare_1_button")
    }
    // The half-size levels of the side-by-side views, on the way into it or out.
    function sideBySideLevel(level) {
        switch (level) {
        case ZoomLevel.FIT: return ZoomLevel.FIT_V_HALF
        case ZoomLevel.FIT_V_HALF:
        case ZoomLevel.FIT_H_HALF: return ZoomLevel.FIT
        case ZoomLevel.FILL: return ZoomLevel.FILL_V_HALF
        case ZoomLevel.FILL_V_HALF:
        case ZoomLevel.FILL_H_HALF: return ZoomLevel.FILL
        default: return level
        }
    }

    sectionLabelText: qsTr("Compare")
    groupName: compareGroup

    ButtonGroup { id: compareGroup }

    buttonsModel: ListModel {
        ListElement {
            name: "compare_1_button"
            iconSource: "qrc:/app/res/images/icons-toolbar/icon-toolbar-compare-1.svg"
            iHElementID: InstantHelpID.SingleImageView
            toolTipText: qsTr("Quick compare")
        }
        ListElement {
            name: "compare_2_button"
            iconSource: "qrc:/app/res/images/icons-toolbar/icon-toolbar-compare-2.svg"
            iHElementID: InstantHelpID.SplitView
            toolTipText: qsTr("Split compare")
        }
        ListElement {
            name: "compare_3_button"
            iconSource: "qrc:/app/res/images/icons-toolbar/icon-toolbar-compare-3.svg"
            iHElementID: InstantHelpID.SideBySideView
            toolTipText: qsTr("Side compare")
        }
    }

    onButtonPressed: (buttonName) => {
        if (buttonName !== "compare_1_button")
            return
        previewZoneController.mode = PreviewZoneMode.INPUT
        if (isLevel(ZoomLevel.FIT_V_HALF, ZoomLevel.FIT_H_HALF))
            zoomController.zoomUI(ZoomLevel.FIT, false)
        else if (isLevel(ZoomLevel.FILL_V_HALF, ZoomLevel.FILL_H_HALF))
            zoomController.zoomUI(ZoomLevel.FILL, false)
    }
    onButtonReleased: (buttonName) => {
        if (buttonName === "compare_1_button")
            previewZoneController.mode = PreviewZoneMode.OUTPUT
    }
    // Leaving the held button ends the comparison.
    onButtonHoveredChanged: (buttonName) => {
        if (buttonName === "compare_1_button" && ImageContainer.imageLoaded
                && previewZoneController.mode === PreviewZoneMode.INPUT)
            previewZoneController.mode = PreviewZoneMode.OUTPUT
    }
    onButtonClicked: (buttonName) => {
        if (buttonName === "compare_2_button") {
            if (isMode(PreviewZoneMode.SPLIT_VERTICAL, PreviewZoneMode.SPLIT_HORIZONTAL))
                return
            previewZoneController.mode = PreviewZoneMode.SPLIT_VERTICAL
            if (isLevel(ZoomLevel.FIT_V_HALF, ZoomLevel.FIT_H_HALF))
                zoomController.zoomUI(ZoomLevel.FIT, false)
        } else if (buttonName === "compare_3_button") {
            if (isMode(PreviewZoneMode.SIDE_BY_SIDE_VERTICAL, PreviewZoneMode.SIDE_BY_SIDE_HORIZONTAL))
                return
            previewZoneController.mode = PreviewZoneMode.SIDE_BY_SIDE_VERTICAL
            const level = sideBySideLevel(zoomController.zoomLevel)
            if (level !== zoomController.zoomLevel)
                zoomController.zoomUI(level, false)
        }
    }

    Connections {
        target: section.previewZoneController
        function onModeChanged() { section.checkModeButton() }
    }
    Component.onCompleted: checkModeButton()
}
