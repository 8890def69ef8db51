import QtQuick
import QtQuick.Controls.Basic
import app

// A thin line between groups of entries of a VelMenu.
MenuSeparator {
    id: root

    padding: 0

    contentItem: Rectangle {
        implicitWidth: root.width
        implicitHeight: Geometry.menuBar.menuSeparatorHeight
        color: Constants.menuBarSeparatorColor
    }

    background: Rectangle {
        color: Constants.menuBarColorBlack
    }
}
