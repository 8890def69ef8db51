import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The header of a collapsible section: checked means open. Its items lie in
// one row; the open/closed state lives in the settings under the objectName.
CheckBox {
    id: root

    property bool defaultChecked: true
    default property alias content: contentRow.data

    // The right panel's expand-all box, when the view the header sits in offers one.
    function __updateExpandAll() {
        let box
        try {
            box = expandAllCheckBox
        } catch (error) {
            return
        }
        if (box && typeof box.updateCurrentState === "function")
            box.updateCurrentState()
    }

    function __storedState() {
        return Settings.getSectionCheckedState(objectName, defaultChecked)
    }

    leftPadding: Geometry.sectionSwitch.contentLeftPadding
    rightPadding: Geometry.sectionSwitch.contentRightPadding
    background: null
    checked: true
    state: "rightPanel"

    indicator: SvgImage {
        objectName: "switchImage"
        width: Geometry.sectionSwitch.arrowButtonSize
        height: Geometry.sectionSwitch.arrowButtonSize
        anchors.right: parent.right
        anchors.rightMargin: Geometry.sectionSwitch.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        source: root.checked ? "qrc:/app/res/images/icon-small-chevron-up.svg"
                             : "qrc:/app/res/images/icon-small-chevron-down.svg"
    }

    contentItem: RowLayout {
        id: contentRow
        spacing: Geometry.sectionSwitch.horizontalSpacing
    }

    onCheckedChanged: {
        if (state === "rightPanel")
            __updateExpandAll()
        if (state === "rightPanel" || state === "baseRightPanel" || state === "leftPanel")
            Settings.setSectionCheckedState(objectName, checked)
    }

    states: [
        State {
            name: "baseRightPanel"
            PropertyChanges {
                root.implicitHeight: Geometry.sectionSwitch.rightPanelHeight
                root.font.pixelSize: Geometry.sectionSwitch.rightPanelFontPixelSize
            }
        },
        State {
            name: "rightPanel"
            extend: "baseRightPanel"
            PropertyChanges {
                root.checked: root.__storedState()
            }
        },
        State {
            name: "leftPanel"
            PropertyChanges {
                root.implicitHeight: Geometry.sectionSwitch.leftPanelHeight
                root.font.pixelSize: Geometry.sectionSwitch.leftPanelFontPixelSize
                root.checked: root.__storedState()
            }
        }
    ]
}
