import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The standard section header: handle, effect box, title, right-hand label,
// effect-mask toggle, menu, reset and remove, each hidden until shown.
VelSectionSwitch {
    id: root

    property alias showResetButton: resetButton.visible
    property alias showRemoveButton: removeButton.visible
    property alias enableRemoveButton: removeTapHandler.enabled
    property alias showSubmenuButton: submenuButton.visible
    property alias showCheckbox: sectionEffect.visible
    property alias showLabelText: commonText.visible
    property alias showHandleIcon: handleIcon.visible
    property alias highlighted: sectionText.font.bold
    property real handleIconHeight: Geometry.sectionSwitch.handleIconHeight
    property real handleIconWidth: Geometry.sectionSwitch.handleIconWidth
    property alias labelText: commonText.text
    property alias labelTextHighlightPattern: commonText.highlightPattern
    property alias subMenuModel: submenuButton.model
    property alias subMenuHoverEnabled: submenuButton.hoverEnabled
    readonly property alias subMenuButtonHovered: submenuButton.hovered
    readonly property alias sectionEffectHovered: sectionEffect.hovered
    property alias sectionEffectChecked: sectionEffect.checked
    readonly property alias resetButtonHovered: resetButton.hovered
    property alias handleIconSource: handleIcon.source
    property alias showEffectOverlayCheckbox: effectOverlay.visible
    property font labelFont: Qt.font({
                                         "pixelSize": root.font.pixelSize,
                                         "family": Fonts.defaultFontName,
                                         "bold": false
                                     })

    signal resetClicked
    signal removeClicked
    signal enableClicked

    SvgImage {
        id: handleIcon
        visible: false
        Layout.preferredWidth: root.handleIconWidth
        Layout.preferredHeight: root.handleIconHeight
        source: "qrc:/app/res/images/rightPanel/handle-sections.svg"
    }

    VelCheckBox {
        id: sectionEffect
        objectName: "commonSectionEffectToggle"
        visible: false
        checked: true
        checkable: false
        tooltipText: qsTr("Toggle the effect of the section.")
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        onClicked: root.enableClicked()
        onHoveredChanged: root.hoveredChanged()
    }

    LabelWithTooltip {
        id: sectionText
        objectName: "sectionText"
        Layout.fillWidth: true
        Layout.fillHeight: true
        font: root.labelFont
        color: font.bold ? Constants.colorWhite : Constants.colorLightGrey
        verticalAlignment: Text.AlignVCenter
        text: root.text
        enableMouseArea: false
        tooltipVisible: root.hovered && truncated
    }

    LabelWithTooltipAndHighlight {
        id: commonText
        objectName: "PanelSectionRightLabel"
        visible: false
        Layout.preferredWidth: Geometry.sectionSwitch.textWidth
        Layout.fillHeight: true
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Geometry.sectionSwitch.textPixelSize
        font.family: Fonts.defaultFontName
        color: Constants.colorLightGrey
    }

    DisplayModeCheckBox {
        id: effectOverlay
        visible: false
        Layout.preferredWidth: Geometry.modeSection.imageSize
        Layout.preferredHeight: Geometry.modeSection.imageSize
        icon.source: "qrc:/app/res/images/icons-toolbar/icon-effect-overlay.svg"
        tooltip.text: qsTr("Filter effect mask")
        checked: root.highlighted && root.__overlayEnabled
        onClicked: FilterParametersControl.localAdjustmentsController.effectOverlayEnabled = !checked
    }

    VelMenuComboBox {
        id: submenuButton
        objectName: "submenuButton"
        visible: false
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        iconSource: "qrc:/app/res/images/icons-toolbar/panel-menu.svg"
        iconSourceHovered: "qrc:/app/res/images/icons-toolbar/panel-menu-active.svg"
        menuPopupY: Geometry.sectionSwitch.popupShiftY
        menuMustBeOpenedAtRightOfIcon: true
        menuTextFontSize: Geometry.sectionSwitch.menuTextSize
        onHoveredChanged: root.hoveredChanged()
    }

    VelResetButton {
        id: resetButton
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        hoverEnabled: true
        onClicked: root.resetClicked()
        onHoveredChanged: root.hoveredChanged()
    }

    SvgImage {
        id: removeButton
        objectName: "removeButton"
        visible: false
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        source: "qrc:/app/res/images/rightPanel/icon-remove-filter.svg"
        opacity: removeTapHandler.enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue

        MouseArea {
            id: removeTapHandler
            anchors.fill: parent
            onClicked: root.removeClicked()
        }
    }

    readonly property bool __overlayEnabled: {
        const adjustments = FilterParametersControl.localAdjustmentsController
        return !!adjustments && adjustments.effectOverlayEnabled
    }
}
