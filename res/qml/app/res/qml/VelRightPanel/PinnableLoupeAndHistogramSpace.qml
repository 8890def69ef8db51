import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The loupe, histogram and mode sections under one header whose pin moves
// them out of the scrolled content into the space above it; the pin is kept
// in the settings. The sections' column is a layout of its own, not one
// nested in the panel's: a nested layout invalidated before the layout around
// it is complete stays invalid (Qt 6.4) and no longer passes its sections'
// new heights on, and a section that grows after that is cut to nothing.
Item {
    id: root

    property var pinnedParent
    property alias isPinned: header.isPinned
    property alias headerText: header.text
    default property alias sections: column.data

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: root.width
        spacing: Constants.zeroSpacing

        FilterSectionHeader {
            id: header

            property alias isPinned: pinButton.checked

            objectName: "pinLoupeAndHistogram"
            visibleIcon: false
            Layout.fillWidth: true
            Layout.topMargin: Geometry.rightSideBar.subHeaderVerticalPadding
            Layout.bottomMargin: Geometry.rightSideBar.subHeaderVerticalPadding

            CheckBox {
                id: pinButton
                width: Geometry.sectionSwitch.arrowButtonSize
                height: Geometry.sectionSwitch.arrowButtonSize
                padding: 0
                anchors.right: parent.right
                anchors.rightMargin: Geometry.sectionSwitch.rightPadding
                anchors.verticalCenter: parent.verticalCenter
                checked: Settings.getSectionCheckedState(header.objectName, false)
                onClicked: Settings.setSectionCheckedState(header.objectName, checked)
                indicator: SvgImage {
                    width: Geometry.sectionSwitch.arrowButtonSize
                    height: Geometry.sectionSwitch.arrowButtonSize
                    source: pinButton.checked ? "qrc:/app/res/images/buttons/pin-button-enabled.svg"
                                              : "qrc:/app/res/images/buttons/pin-button-disabled.svg"
                }
            }
        }
    }

    states: State {
        name: "pinned"
        when: root.isPinned
        ParentChange {
            target: root
            parent: root.pinnedParent
        }
    }
}
