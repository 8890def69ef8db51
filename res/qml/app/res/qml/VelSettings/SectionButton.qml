import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// One tab of the settings window: its icon over its name, yellow while shown.
AbstractButton {
    id: root

    property url iconSource
    property bool selected: false

    implicitWidth: Math.max(label.implicitWidth, icon.width) + 2 * Geometry.settings.headerSideMargin
    implicitHeight: icon.height + label.implicitHeight + 3 * Geometry.defaultSpacing + Geometry.settings.okCancelBlockSeparetorHeight
    hoverEnabled: true

    contentItem: Item {
        SvgImage {
            id: icon
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: Geometry.defaultSpacing }
            width: Geometry.rndButton.imageSize
            height: width
            source: root.iconSource
        }
        Text {
            id: label
            anchors { horizontalCenter: parent.horizontalCenter; top: icon.bottom; topMargin: Geometry.defaultSpacing }
            text: root.text
            textFormat: Text.PlainText
            color: root.selected ? Constants.colorVelYellow : root.hovered ? Constants.colorWhite : Constants.colorLightGrey
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.labeledItem.labelFontSize
        }
    }

    background: Rectangle {
        color: root.selected ? Constants.colorMediumGrey3 : Constants.colorTransparent
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: Geometry.settings.okCancelBlockSeparetorHeight
            color: root.selected ? Constants.colorVelYellow : Constants.colorTransparent
        }
    }
}
