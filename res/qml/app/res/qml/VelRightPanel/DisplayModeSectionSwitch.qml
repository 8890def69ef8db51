import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// A section header with one icon box per display mode that has an icon:
// checking a box shows that mode, clicking it again goes back to the last
// mode without an icon.
VelSectionSwitch {
    id: root

    property bool active: true
    property alias highlighted: sectionText.font.bold
    property alias iconSource: icon.source
    property alias checkBox: effectToggle
    property alias resetButton: resetButton
    property alias subMenuButton: subMenuButton

    opacity: active ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue

    SvgImage {
        id: icon
        Layout.preferredWidth: Geometry.displayModeCheckBox.iconSize
        Layout.preferredHeight: Geometry.displayModeCheckBox.iconSize
        visible: source != ""

        HoverHandler {
            id: iconHover
            enabled: icon.visible
        }
    }

    VelCheckBox {
        id: effectToggle
        objectName: "commonSectionEffectToggle"
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        tooltipText: qsTr("Toggle the effect of the section.")
        visible: false
    }

    LabelWithTooltip {
        id: sectionText
        objectName: "sectionText"
        Layout.fillWidth: true
        Layout.fillHeight: true
        font.pixelSize: root.font.pixelSize
        font.family: Fonts.defaultFontName
        color: font.bold ? Constants.colorWhite : Constants.colorLightGrey
        verticalAlignment: Text.AlignVCenter
        text: root.text
        tooltipText: root.text
        tooltipVisible: (hovered || iconHover.hovered) && truncated
    }

    Repeater {
        objectName: "displayModeRepeater"
        model: root.active ? DisplayModeController.sortedModel : null

        Item {
            Layout.preferredWidth: Geometry.modeSection.imageSize
            Layout.preferredHeight: Geometry.modeSection.imageSize

            DisplayModeCheckBox {
                objectName: "displayModeCheckBox" + index
                anchors.fill: parent
                icon.source: model.modeIcon
                tooltip.text: model.tooltipText
                visible: root.active
                checked: DisplayModeController.currentMode === model.mode
                onClicked: {
                    if (checked)
                        DisplayModeController.restore()
                    else
                        DisplayModeController.setMode(model.mode)
                }
            }
        }
    }

    VelMenuComboBox {
        id: subMenuButton
        objectName: "submenuButton"
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        visible: false
        iconSource: "qrc:/app/res/images/icons-toolbar/panel-menu.svg"
        iconSourceHovered: "qrc:/app/res/images/icons-toolbar/panel-menu-active.svg"
        menuPopupY: Geometry.sectionSwitch.popupShiftY
        menuMustBeOpenedAtRightOfIcon: true
        onHoveredChanged: root.hoveredChanged()
    }

    VelResetButton {
        id: resetButton
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        visible: true
    }
}
