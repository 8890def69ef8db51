import QtQuick
import app
import velControls

// One row of the settings window: a right-aligned label, and beside it the
// control above a grey comment that wraps at commentWidth.
Item {
    id: root

    property string text: ""
    property string comment: ""
    property Component control: null
    property real commentWidth: Geometry.labeledItem.commentWidth
    property alias commentLineHeight: commentLabel.lineHeight
    property alias commentLeftPadding: commentLabel.leftPadding
    readonly property alias controlItem: controlLoader.item

    signal clicked()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        spacing: Geometry.defaultSpacing

        Text {
            objectName: "settingsItemLabel"
            width: Geometry.labeledItem.labelWidth
            height: Math.max(implicitHeight, Geometry.labeledItem.labelHeight)
            text: root.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            color: Constants.colorWhite
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.labeledItem.labelFontSize

            MouseArea {
                anchors.fill: parent
                onClicked: root.clicked()
            }
        }

        Column {
            spacing: Geometry.defaultSpacing

            Loader {
                id: controlLoader
                objectName: "settingsItemControl"
                sourceComponent: root.control
            }

            Text {
                id: commentLabel
                objectName: "settingsItemComment"
                visible: root.comment !== ""
                width: Math.min(implicitWidth, root.commentWidth)
                text: root.comment
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                leftPadding: Geometry.labeledItem.commentLeftPadding
                lineHeight: Constants.settingsTextIntervalBetweenLines
                color: Constants.colorLightGrey
                font.family: Fonts.defaultFontName
                font.pixelSize: Geometry.labeledItem.labelFontSize
            }
        }
    }
}
