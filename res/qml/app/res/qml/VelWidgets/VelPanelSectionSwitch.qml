import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The standard section header: handle, effect box, title, right-hand label,
// effect-mask toggle, menu, reset and remove, each hidden until shown.
VelSectionSwitch {
    id: root

    // The optional parts exist only while shown: most headers show few of
    // them, and each carries its own controls and tool tips.
    property bool showResetButton: false
    property bool showRemoveButton: false
    property bool enableRemoveButton: true
    property bool showSubmenuButton: false
    property bool showCheckbox: false
    property bool showLabelText: false
    property bool showHandleIcon: false
    property alias highlighted: sectionText.font.bold
    property real handleIconHeight: Geometry.sectionSwitch.handleIconHeight
    property real handleIconWidth: Geometry.sectionSwitch.handleIconWidth
    property string labelText: ""
    property var labelTextHighlightPattern: undefined
    property var subMenuModel
    property bool subMenuHoverEnabled: true
    readonly property bool subMenuButtonHovered: !!submenuButton.item && submenuButton.item.hovered
    readonly property bool sectionEffectHovered: !!sectionEffect.item && sectionEffect.item.hovered
    property bool sectionEffectChecked: true
    readonly property bool resetButtonHovered: !!resetButton.item && resetButton.item.hovered
    property url handleIconSource: "qrc:/app/res/images/rightPanel/handle-sections.svg"
    property bool showEffectOverlayCheckbox: false
    property font labelFont: Qt.font({
                                         "pixelSize": root.font.pixelSize,
                                         "family": Fonts.defaultFontName,
                                         "bold": false
                                     })

    signal resetClicked
    signal removeClicked
    signal enableClicked

    // The parts' hover reaches the header, once the header's own view of it is current.
    onSectionEffectHoveredChanged: hoveredChanged()
    onSubMenuButtonHoveredChanged: hoveredChanged()
    onResetButtonHoveredChanged: hoveredChanged()

    Loader {
        id: handleIcon
        active: root.showHandleIcon
        visible: active
        Layout.preferredWidth: root.handleIconWidth
        Layout.preferredHeight: root.handleIconHeight
        sourceComponent: SvgImage {
            source: root.handleIconSource
        }
    }

    Loader {
        id: sectionEffect
        active: root.showCheckbox
        visible: active
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        sourceComponent: VelCheckBox {
            objectName: "commonSectionEffectToggle"
            checked: root.sectionEffectChecked
            checkable: false
            tooltipText: qsTr("Toggle the effect of the section.")
            onClicked: root.enableClicked()
        }
    }

    Label {
        id: sectionText
        objectName: "sectionText"
        Layout.fillWidth: true
        Layout.fillHeight: true
        font: root.labelFont
        color: font.bold ? Constants.colorWhite : Constants.colorLightGrey
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.text

        ElisionToolTip {
            label: sectionText
            hovered: root.hovered
        }
    }

    Loader {
        active: root.showLabelText
        visible: active
        Layout.preferredWidth: Geometry.sectionSwitch.textWidth
        Layout.fillHeight: true
        sourceComponent: LabelWithTooltipAndHighlight {
            objectName: "PanelSectionRightLabel"
            text: root.labelText
            highlightPattern: root.labelTextHighlightPattern
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Geometry.sectionSwitch.textPixelSize
            font.family: Fonts.defaultFontName
            color: Constants.colorLightGrey
        }
    }

    Loader {
        active: root.showEffectOverlayCheckbox
        visible: active
        Layout.preferredWidth: Geometry.modeSection.imageSize
        Layout.preferredHeight: Geometry.modeSection.imageSize
        sourceComponent: DisplayModeCheckBox {
            icon.source: "qrc:/app/res/images/icons-toolbar/icon-effect-overlay.svg"
            tooltip.text: qsTr("Filter effect mask")
            checked: root.highlighted && root.__overlayEnabled
            onClicked: FilterParametersControl.localAdjustmentsController.effectOverlayEnabled = !checked
        }
    }

    Loader {
        id: submenuButton
        active: root.showSubmenuButton
        visible: active
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        sourceComponent: VelMenuComboBox {
            objectName: "submenuButton"
            model: root.subMenuModel
            hoverEnabled: root.subMenuHoverEnabled
            iconSource: "qrc:/app/res/images/icons-toolbar/panel-menu.svg"
            iconSourceHovered: "qrc:/app/res/images/icons-toolbar/panel-menu-active.svg"
            menuPopupY: Geometry.sectionSwitch.popupShiftY
            menuMustBeOpenedAtRightOfIcon: true
            menuTextFontSize: Geometry.sectionSwitch.menuTextSize
        }
    }

    Loader {
        id: resetButton
        active: root.showResetButton
        visible: active
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        sourceComponent: VelResetButton {
            visible: true
            hoverEnabled: true
            onClicked: root.resetClicked()
        }
    }

    Loader {
        active: root.showRemoveButton
        visible: active
        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
        sourceComponent: SvgImage {
            objectName: "removeButton"
            source: "qrc:/app/res/images/rightPanel/icon-remove-filter.svg"
            opacity: root.enableRemoveButton ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue

            MouseArea {
                anchors.fill: parent
                enabled: root.enableRemoveButton
                onClicked: root.removeClicked()
            }
        }
    }

    readonly property bool __overlayEnabled: {
        const adjustments = FilterParametersControl.localAdjustmentsController
        return !!adjustments && adjustments.effectOverlayEnabled
    }
}
