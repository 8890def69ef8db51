import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// An explanation panel: an underlined header, a main text and a close button.
Rectangle {
    id: root

    property real textLeftMargin: Geometry.tooltipSection.leftMargin
    property alias headerText: tooltipSectionHeaderText.text
    property alias mainText: tooltipSectionMainText.text
    property alias closeButtonVisible: closeTooltipSectionButton.visible

    signal clicked

    objectName: "velTooltipSection"
    color: Constants.colorDarkGrey2
    implicitWidth: Geometry.tooltipSection.width
    implicitHeight: textLayout.implicitHeight + 2 * Geometry.tooltipSection.textMarginTopBottom

    ColumnLayout {
        id: textLayout
        anchors.left: parent.left
        anchors.leftMargin: root.textLeftMargin
        anchors.top: parent.top
        anchors.topMargin: Geometry.tooltipSection.textMarginTopBottom
        spacing: 0

        Text {
            id: tooltipSectionHeaderText
            Layout.preferredWidth: Geometry.tooltipSection.textWidth
            Layout.bottomMargin: tooltipSectionMainText.visible ? 0 : Geometry.tooltipSection.textMargin
            visible: text !== ""
            textFormat: Text.PlainText
            font.pixelSize: Geometry.tooltipSection.textFontSize
            font.family: Fonts.defaultFontName
            font.underline: true
            color: Constants.colorLightGrey
            clip: true
            elide: Text.ElideRight
            wrapMode: Text.WordWrap
        }

        Text {
            id: tooltipSectionMainText
            Layout.preferredWidth: Geometry.tooltipSection.textWidth
            Layout.bottomMargin: Geometry.tooltipSection.textMargin
            visible: text !== ""
            textFormat: Text.PlainText
            font.pixelSize: Geometry.tooltipSection.textFontSize
            font.family: Fonts.defaultFontName
            color: Constants.colorLightGrey
            clip: true
            elide: Text.ElideRight
            wrapMode: Text.WordWrap
        }
    }

    AbstractButton {
        id: closeTooltipSectionButton
        objectName: "closeTooltipSectionButton"
        anchors.top: textLayout.top
        anchors.left: textLayout.right
        anchors.leftMargin: Geometry.tooltipSection.closeButtonLeftMargin
        width: Geometry.tooltipSection.buttonSize
        height: Geometry.tooltipSection.buttonSize

        contentItem: SvgImage {
            source: "qrc:/app/res/images/general-small-icons-close.svg"
        }

        onClicked: root.clicked()
    }
}
