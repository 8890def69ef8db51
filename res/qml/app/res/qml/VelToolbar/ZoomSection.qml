import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import InstantHelpID 1.0
import PreviewZoneMode 1.0
import ZoomLevel 1.0

// Fit, fill and 100 % toggles beside the zoom box. The box's value button
// shares their group, so a fixed step other than 100 % checks it instead.
// In a strip too narrow for both the toggles give way; the box, with the
// zoom in use and its steps, stays (Ctrl+0 and Ctrl+1 still fit and show
// 100 %).
RowLayout {
    id: section

    property alias zoomController: zoomBox.zoomController
    property var previewZoneController
    property alias labelVisibility: template.labelVisibility
    property bool compact: false
    // The toggles' and the box's width, shown or not.
    readonly property real fullWidth: template.implicitWidth + spacing + boxHolder.Layout.preferredWidth
    property var zoomLevel: zoomController ? zoomController.zoomLevel : ZoomLevel.FIT

    // The fit or fill level of the preview mode: half-size in the side-by-side views.
    function levelForMode(whole, verticalHalf, horizontalHalf) {
        const mode = previewZoneController ? previewZoneController.mode : PreviewZoneMode.OUTPUT
        if (mode === PreviewZoneMode.SIDE_BY_SIDE_VERTICAL)
            return verticalHalf
        if (mode === PreviewZoneMode.SIDE_BY_SIDE_HORIZONTAL)
            return horizontalHalf
        return whole
    }
    function checkZoomButton() {
        switch (zoomLevel) {
        case ZoomLevel.FIT:
        case ZoomLevel.FIT_V_HALF:
        case ZoomLevel.FIT_H_HALF:
            template.checkButton("fit_mode_button")
            break
        case ZoomLevel.FILL:
        case ZoomLevel.FILL_V_HALF:
        case ZoomLevel.FILL_H_HALF:
            template.checkButton("fill_mode_button")
            break
        case ZoomLevel.ORIGINAL:
            template.checkButton("original_zoom_button")
            break
        case ZoomLevel.CUSTOM:
            if (zoomGroup.checkedButton)
                zoomGroup.checkedButton.checked = false
            break
        default:
            // The exclusive group unchecks the three toggles.
            zoomBox.valueButton.checked = true
        }
    }

    spacing: Geometry.defaultMargin
    onZoomLevelChanged: checkZoomButton()
    Component.onCompleted: checkZoomButton()

    ButtonGroup { id: zoomGroup }

    SectionTemplate {
        id: template
        visible: !section.compact
        groupName: zoomGroup
        sectionLabelText: qsTr("Zoom")
        buttonsModel: ListModel {
            ListElement {
                name: "fit_mode_button"
                iconSource: "qrc:/app/res/images/icons-toolbar/icon-toolbar-zoom-fit.svg"
                iHElementID: InstantHelpID.ZoomFit
                toolTipText: qsTr("Fit zoom")
            }
            ListElement {
                name: "fill_mode_button"
                iconSource: "qrc:/app/res/images/icons-toolbar/icon-toolbar-zoom-fill.svg"
                iHElementID: InstantHelpID.ZoomFill
                toolTipText: qsTr("Fill zoom")
            }
            ListElement {
                name: "original_zoom_button"
                iconSource: "qrc:/app/res/images/icons-toolbar/icon-toolbar-zoom-100.svg"
                iHElementID: InstantHelpID.ZoomRation
                toolTipText: qsTr("100% zoom")
            }
        }
        onButtonClicked: (buttonName) => {
            if (buttonName === "original_zoom_button")
                section.zoomController.zoomUI(ZoomLevel.ORIGINAL)
            else if (buttonName === "fit_mode_button")
                section.zoomController.zoomUI(
                    section.levelForMode(ZoomLevel.FIT, ZoomLevel.FIT_V_HALF, ZoomLevel.FIT_H_HALF))
            else if (buttonName === "fill_mode_button")
                section.zoomController.zoomUI(
                    section.levelForMode(ZoomLevel.FILL, ZoomLevel.FILL_V_HALF, ZoomLevel.FILL_H_HALF))
        }
    }

    // The box after the toggles; inside the hover area while instant help is on.
    Item {
        id: boxHolder
        Layout.preferredWidth: zoomBox.implicitWidth
        Layout.preferredHeight: zoomBox.implicitHeight
        Layout.alignment: Qt.AlignVCenter

        ZoomComboBox {
            id: zoomBox
            groupName: zoomGroup
        }
        InstantHelpHover {
            id: zoomBoxHelp
            anchors.fill: parent
            hoverId: InstantHelpID.ZoomBox
        }
    }

    // A click on the value button opens the list; the zoom, not the click, says what is checked.
    Connections {
        target: zoomBox.valueButton
        function onClicked() { section.checkZoomButton() }
    }

    states: State {
        name: "instantHelp"
        when: InstantHelpController.available
        ParentChange { target: zoomBox; parent: zoomBoxHelp }
    }
}
