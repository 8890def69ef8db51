import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The header row of an optional correction: its effect box, a title, an
// optional extra control, a question mark that unfolds an explanation under
// the row, and an expand chevron shown only when asked for.
ColumnLayout {
    id: root

    property alias labelText: sectionText.text
    property alias tooltip: sectionEffect.tooltipText
    property alias aboutTooltipText: aboutTooltipSection.mainText
    property alias sectionEffectChecked: sectionEffect.checked
    property alias expandVisible: expandSwitch.visible
    property Component previewCheckbox: null
    property int rowElementsSpacing: Geometry.sectionSwitch.horizontalSpacing
    readonly property alias checked: expandSwitch.checked

    signal enableClicked(bool enableVal)

    spacing: Constants.zeroSpacing
    // Counts the explanation only while it is shown, so the users' layouts
    // leave no empty band under a folded section.
    implicitHeight: sectionRow.Layout.preferredHeight
                    + (aboutTooltipSection.visible ? aboutTooltipSection.implicitHeight : 0)

    RowLayout {
        id: sectionRow
        Layout.fillWidth: true
        Layout.preferredHeight: Geometry.sectionSwitch.rightPanelHeight
        Layout.leftMargin: Geometry.sectionSwitch.contentLeftPadding
        Layout.rightMargin: Geometry.sectionSwitch.rightPadding
        spacing: root.rowElementsSpacing

        VelCheckBox {
            id: sectionEffect
            objectName: "commonSectionEffectToggle"
            checked: false
            tooltipText: qsTr("Toggle the effect of the section.")
            Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
            Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
            onClicked: root.enableClicked(checked)
        }

        LabelWithTooltip {
            id: sectionText
            objectName: "sectionText"
            Layout.fillWidth: true
            Layout.fillHeight: true
            textFormat: Text.PlainText
            font.pixelSize: Geometry.sectionSwitch.rightPanelFontPixelSize
            font.family: Fonts.defaultFontName
            color: Constants.colorLightGrey
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            tooltipText: text
            enableMouseArea: false
        }

        Loader {
            id: previewLoader
            objectName: "previewLoader"
            active: root.previewCheckbox !== null
            visible: active
            sourceComponent: root.previewCheckbox
        }

        VelTooltipCheckBox {
            id: tooltipCheckBox
        }

        CheckBox {
            id: expandSwitch
            objectName: "expandToggle"
            checked: true
            visible: false
            Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
            Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
            padding: 0
            onCheckedChanged: {
                if (!checked && tooltipCheckBox.checked)
                    tooltipCheckBox.toggle()
            }

            indicator: SvgImage {
                objectName: "switchImage"
                width: Geometry.sectionSwitch.arrowButtonSize
                height: Geometry.sectionSwitch.arrowButtonSize
                source: expandSwitch.checked ? "qrc:/app/res/images/icon-small-chevron-up.svg"
                                             : "qrc:/app/res/images/icon-small-chevron-down.svg"
            }
            contentItem: Item {}
        }
    }

    VelTooltipSection {
        id: aboutTooltipSection
        Layout.preferredWidth: root.width
        closeButtonVisible: false
        color: Constants.colorTransparent
        textLeftMargin: Geometry.sectionSwitch.aboutTextLeftPadding
        visible: tooltipCheckBox.checked
        onClicked: tooltipCheckBox.checked = false
    }
}
