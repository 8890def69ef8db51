import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// An open help text with its question mark and close mark; a click anywhere
// on it asks to close it.
Item {
    id: area
    property alias text: helpLabel.text
    signal closeHelp()

    readonly property string imageFolder: "qrc:/kestrel2/logic/res/images/"

    implicitWidth: Geometry.kestrelDelegate.itemWidth
    implicitHeight: helpLabel.implicitHeight

    Label {
        id: helpLabel
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: Geometry.kestrelDelegate.helpTextLeftMargin
        width: Geometry.kestrelDelegate.helpTextWidth
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        color: Constants.colorLightGrey
        font.pixelSize: Geometry.kestrelDelegate.tooltipFontSize
        font.italic: true
        textFormat: Text.PlainText
    }
    VelControls.SvgImage {
        anchors.left: parent.left
        anchors.leftMargin: Geometry.kestrelDelegate.questionIconLeftMargin
        anchors.verticalCenter: helpLabel.verticalCenter
        width: Geometry.kestrelDelegate.questionIconSize
        height: Geometry.kestrelDelegate.questionIconSize
        source: area.imageFolder + "icon-question-mark.svg"
    }
    VelControls.SvgImage {
        anchors.right: parent.right
        anchors.rightMargin: Geometry.kestrelDelegate.closeHelpButtonRightMargin
        anchors.verticalCenter: helpLabel.verticalCenter
        width: Geometry.kestrelDelegate.closeHelpButtonSize
        height: Geometry.kestrelDelegate.closeHelpButtonSize
        source: area.imageFolder + "icon-mini-cross.svg"
    }
    VelGeneratingEventButton {
        objectName: "tooltipAreaButton"
        anchors.fill: parent
        onClicked: area.closeHelp()
    }
}
