import QtQuick
import QtQuick.Controls.Basic
import InstantHelpID 1.0
import KeyTexts 1.0
import app

// An entry of a VelMenu: the action's text at the left, its shortcut at the
// right, blue while hovered; hovering shows the action's help topic.
MenuItem {
    id: root

    objectName: (action && action.locator !== undefined ? action.locator : "") + "MenuItem"
    hoverEnabled: true
    leftPadding: Geometry.menuBar.menuListLeftPadding
    rightPadding: Geometry.menuBar.menuListLeftPadding

    // As the platform writes it; a standard key reads back as its number.
    function __shortcutText() {
        return action ? KeyTexts.nativeText(action.shortcut) : ""
    }

    // Tells the menu that its width has to be measured again.
    function __remeasure() {
        if (menu && menu.__revision !== undefined)
            menu.__revision++
    }

    contentItem: Item {
        id: helpContentItem

        property alias labelWidth: menuLabel.width
        property alias shortcutWidth: menuShortcut.width

        implicitHeight: Geometry.menuBar.menuListItemHeight

        Label {
            id: menuLabel
            objectName: root.objectName + "Label"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: implicitWidth
            text: root.text
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Geometry.menuBar.menuListFontSize
            font.family: Fonts.defaultFontName
            color: enabled ? Constants.colorWhite : Constants.colorLightGray3
            onWidthChanged: root.__remeasure()
        }

        Label {
            id: menuShortcut
            objectName: root.objectName + "Shortcut"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: implicitWidth
            text: root.__shortcutText()
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Geometry.menuBar.menuListFontSize
            font.family: Fonts.defaultFontName
            color: enabled ? Constants.colorWhite : Constants.colorLightGray3
            onWidthChanged: root.__remeasure()
        }
    }

    background: Rectangle {
        anchors.fill: parent
        color: root.hovered ? Constants.menuBarMenuColorBlue : Constants.menuBarColorBlack
    }

    onHoveredChanged: {
        if (!InstantHelpController.available)
            return
        InstantHelpController.currentID = hovered && action && action.hoverID !== undefined ? action.hoverID
                                                                                            : InstantHelpID.Invalid
    }
}
