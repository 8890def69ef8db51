import QtQuick
import QtQuick.Layouts
import app
import velControls
import multi_app

// The notice over the merge preview while it shows the chromatic-aberration
// correction, with its way out.
Rectangle {
    id: root

    implicitWidth: row.implicitWidth
    implicitHeight: Geometry.imageSelectionWidget.height
    color: Constants.colorEerieBlack
    radius: Geometry.imageSelectionWidget.cornerRadius
    border.width: Geometry.imageSelectionWidget.borderWidth
    border.color: Constants.colorMediumGrey

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: HdrGeometry.chromaticAberrationPreview.spacing

        SvgImage {
            opacity: 0.4
            source: "qrc:/multi_app/res/images/icon-toolbar-preview-disabled.svg"
            Layout.leftMargin: HdrGeometry.chromaticAberrationPreview.eyeLeftMargin
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            objectName: "previewText"
            Layout.alignment: Qt.AlignCenter
            text: qsTr("Previewing chromatic aberration correction.")
            color: Constants.colorLightGrey
            font.pixelSize: Geometry.imageSelectionWidget.fontSize
            font.family: Fonts.defaultFontName
        }
        Text {
            objectName: "closeText"
            Layout.alignment: Qt.AlignCenter
            Layout.rightMargin: HdrGeometry.chromaticAberrationPreview.rightMargin
            text: qsTr("Click to exit")
            font.underline: true
            color: Constants.colorLightGrey
            font.pixelSize: Geometry.imageSelectionWidget.fontSize
            font.family: Fonts.defaultFontName
            MouseArea {
                anchors.fill: parent
                onClicked: MergeParametersControl.setChromaticPreviewEnabled(false)
            }
        }
    }
}
