import QtQuick
import app
import velControls

// The row of tabs along the top of the settings window, one per model row.
Rectangle {
    id: root

    property var model
    property int currentIndex: 0

    signal tabClicked(int index)

    implicitHeight: tabs.implicitHeight + Geometry.horizontalLineHeight
    color: Constants.colorEerieBlack

    Row {
        id: tabs
        anchors { left: parent.left; leftMargin: Geometry.settings.headerSideMargin }

        Repeater {
            model: root.model

            SectionButton {
                required property int index
                required property string name
                required property string iconPath

                objectName: "settingsTab" + index
                text: name
                iconSource: iconPath
                selected: index === root.currentIndex
                onClicked: root.tabClicked(index)
            }
        }
    }

    VelHorizontalLine {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    }
}
