import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The strip along a side panel's inner edge: checked while the panel is
// expanded; its triangle points the way the panel's edge moves next.
CheckBox {
    id: root

    property int position: Qt.LeftToolBarArea

    // By the icon's set size, not its loaded one: the panel's width, and with
    // it the preview's, stays put while the icon loads.
    implicitWidth: Geometry.showPanelSwitchWidth
    implicitHeight: controlIndicator.implicitHeight
    padding: 0
    checked: true
    contentItem: null

    background: Rectangle {
        color: Constants.colorDarkGrey2

        Rectangle {
            id: controlBackgroundBorder
            width: Geometry.showPanelSwitchBorderWidth
            height: parent.height
            color: Constants.showPanelSwitchBorderColor
        }

        states: [
            State {
                when: root.position === Qt.LeftToolBarArea
                AnchorChanges {
                    target: controlBackgroundBorder
                    anchors.right: controlBackgroundBorder.parent.right
                }
            },
            State {
                when: root.position === Qt.RightToolBarArea
                AnchorChanges {
                    target: controlBackgroundBorder
                    anchors.left: controlBackgroundBorder.parent.left
                }
            }
        ]
    }

    indicator: SvgImage {
        id: controlIndicator

        readonly property bool leftArrow: (root.checked && root.position === Qt.LeftToolBarArea)
                                          || (!root.checked && root.position === Qt.RightToolBarArea)

        objectName: "showPanelSwitchIndicator"
        width: Geometry.showPanelSwitchIconSize
        height: Geometry.showPanelSwitchIconSize
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: root.position === Qt.LeftToolBarArea ? -Geometry.showPanelSwitchBorderWidth / 2
                                                                             : Geometry.showPanelSwitchBorderWidth / 2
        source: leftArrow ? "qrc:/app/res/images/icon-resize-panel-left.svg"
                          : "qrc:/app/res/images/icon-resize-panel-right.svg"
    }
}
