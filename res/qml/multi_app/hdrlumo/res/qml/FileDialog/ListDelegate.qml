import QtQuick
import app
import velControls

// One file of the source file window: its check box and name; a file the
// host could not prepare is locked, marked and names the reason.
VelCheckBox {
    id: root

    property int elementIndex: -1
    property string imageFileName: ""
    property string imageFilePath: ""
    property bool psDoc: false
    property bool errorDuringPreparation: false
    property string errorDuringPreparationText: ""

    indicatorSize: 14
    hoverEnabled: true
    enabled: !errorDuringPreparation

    // The box shows the list's selection and asks for a change; it keeps none of its own.
    checkable: false
    onClicked: FileDialogController.setSelectedState(elementIndex, !checked)

    contentItem: Row {
        leftPadding: 14 + root.indicatorSize
        spacing: Geometry.psFileDialog.spaceBetweenCautionSignAndText

        SvgImage {
            objectName: "cautionSign"
            anchors.verticalCenter: parent.verticalCenter
            width: Geometry.psFileDialog.cautionSignWidth
            height: Geometry.psFileDialog.cautionSignHeight
            source: "qrc:/multi_app/res/images/icon-caution.svg"
            visible: !root.enabled
        }
        LabelWithTooltip {
            objectName: "checkBoxText"
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - parent.leftPadding - (root.enabled ? 0 : Geometry.psFileDialog.cautionSignWidth + parent.spacing)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: root.hovered ? Constants.colorWhite : Constants.colorLightGrey
            font.pixelSize: 12
            font.family: Fonts.defaultFontName
            text: root.errorDuringPreparation ? root.imageFileName + " (" + root.errorDuringPreparationText + ")"
                                              : root.imageFileName
            tooltipText: root.psDoc ? qsTr("Photoshop document: ") + root.imageFileName : root.imageFilePath
        }
    }
}
