import QtQuick
import QtQuick.Layouts
import kestrel2.logic

// The brush panel that stands in for the list while the host brushes a
// filter's result onto the image: the tools, their help line, Cancel and
// Apply. Each brush layout gets a panel of its own.
Rectangle {
    id: panel
    objectName: "vel-kt-brush-tool"
    readonly property bool mini: state === "BrushEditMiniModeState"

    color: Constants.colorMediumGrey3
    width: Geometry.kestrelDelegate.itemWidth
    height: content.implicitHeight + Geometry.kestrelDelegate.psButtonsBottomMargin
            + Geometry.kestrelDelegate.itemIconTopMargin

    ColumnLayout {
        id: content
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: Geometry.kestrelDelegate.itemIconTopMargin
        spacing: Geometry.kestrelDelegate.brushRadioButtonBlockSpacing

        VelImageWithTwoLineLabels {
            id: header
            objectName: "brushHeader"
            visible: !panel.mini
            iconLeftMargin: Geometry.kestrelDelegate.brushToolLeftMargin
            imageSource: "qrc:/kestrel2/logic/res/images/Icon-small-brush.svg"
            imageSize: Qt.size(Geometry.kestrelDelegate.brushToolIconSize, Geometry.kestrelDelegate.brushToolIconSize)
            textSpacing: 0
            imageAndTextSpacing: Geometry.kestrelDelegate.labelTopMargin
            firstLineText: qsTr("Brush Tool")
            secondLineText: buttonsRow.activeHelpText
            tooltipText: qsTr("Working in concert with Adobe Photoshop , you can easily apply, or brush on a variety of filter effects to any image.")
            twoLinesDescriptionMode: true
        }

        BrushToolButtonsRow {
            id: buttonsRow
            objectName: "brushButtons"
            state: panel.state
            Layout.topMargin: Geometry.kestrelDelegate.brushButtonsTopMargin
            Layout.leftMargin: panel.mini ? Geometry.kestrelDelegate.brushButtonsLeftMiniMargin
                                          : Geometry.kestrelDelegate.brushButtonsLeftSpacing
        }

        GridLayout {
            id: psButtons
            readonly property int brushEditButtonMaxWidth:
                Math.floor((panel.width - columnSpacing - 2 * Geometry.kestrelDelegate.checkboxWidth) / 2)
            columns: panel.mini ? 1 : Constants.brushPsButtonsCounts
            rows: panel.mini ? 2 : 1
            columnSpacing: Geometry.kestrelDelegate.brushRadioButtonBlockSpacing
            rowSpacing: Geometry.kestrelDelegate.brushToolMiniRowSpacing
            Layout.alignment: panel.mini ? Qt.AlignLeft : Qt.AlignRight
            Layout.leftMargin: panel.mini ? Geometry.kestrelDelegate.brushButtonsLeftMiniSpacing
                                          : Geometry.kestrelDelegate.checkboxWidth
            Layout.rightMargin: panel.mini ? 0 : Geometry.kestrelDelegate.checkboxWidth
            Layout.topMargin: panel.mini ? Geometry.kestrelDelegate.brushToolTopMiniMargin : 0

            PhotoshopButton {
                id: cancelButton
                objectName: "BrushCancelButton"
                state: "secondary"
                text: panel.mini ? "X" : qsTr("Cancel")
                enableMouseArea: true
                Layout.row: panel.mini ? 1 : 0
                Layout.column: 0
                Layout.minimumHeight: Geometry.psButton.height
                Layout.maximumWidth: panel.mini ? Number.POSITIVE_INFINITY : psButtons.brushEditButtonMaxWidth
                implicitWidth: panel.mini ? Geometry.psButton.miniWidth : Geometry.psButton.width
                onClicked: KestrelControl.onDiscardBtn()
            }
            PhotoshopButton {
                id: applyButton
                objectName: "BrushApplyButton"
                state: "main"
                text: panel.mini ? "\u2713" : qsTr("Apply")
                enableMouseArea: true
                Layout.row: 0
                Layout.column: panel.mini ? 0 : 1
                Layout.minimumHeight: Geometry.psButton.height
                Layout.maximumWidth: panel.mini ? Number.POSITIVE_INFINITY : psButtons.brushEditButtonMaxWidth
                implicitWidth: panel.mini ? Geometry.psButton.miniWidth : Geometry.psButton.width
                onClicked: KestrelControl.onApplyBtn()
            }
        }
    }

    states: [
        State { name: "BrushEditState" },
        State { name: "BrushEditMiniModeState" }
    ]
}
