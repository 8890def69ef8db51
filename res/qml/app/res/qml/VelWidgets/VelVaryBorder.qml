import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The border variation row: a label, a whole-number field and a button that
// draws a new number. It only reports; the host stores the number and hands
// it back through `value`, which the field shows.
RowLayout {
    id: root

    // The stored number; a commit is compared with it, so that a value the
    // host changed (undo, a preset, a reset) is never mistaken for the user's.
    property var value: 0
    property var defaultVal: 0
    property var labelText: ""
    property var min: 0
    property var max: 0

    signal randomize(var newValue)
    signal editingFinished(var text)

    function __draw() {
        return Math.round(Math.random() * Number(root.max))
    }

    opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
    spacing: Geometry.finishingAdjustments.varySpacing1

    LabelWithTooltip {
        objectName: "varyLabel"
        Layout.preferredWidth: Geometry.finishingAdjustments.labelWidth
        Layout.alignment: Qt.AlignVCenter
        text: root.labelText
        font.pixelSize: Geometry.slidersSection.textPixelSize
        font.family: Fonts.defaultFontName
        color: root.enabled ? Constants.colorWhite : Constants.colorLightGrey
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignRight
    }

    Row {
        spacing: Geometry.finishingAdjustments.varySpacing2
        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        Layout.rightMargin: Geometry.finishingAdjustments.varyInputRightMargin

        VelTextField {
            id: field

            objectName: "txtField"
            padding: Constants.zeroSpacing
            height: Geometry.finishingAdjustments.varyTextHeight
            width: Geometry.finishingAdjustments.varyTextWidth
            font.pixelSize: Geometry.finishingAdjustments.fontSize
            font.family: Fonts.defaultFontName
            color: root.enabled ? Constants.colorWhite : Constants.colorLightGrey
            selectByMouse: true
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            validator: IntValidator {
                bottom: Number(root.min)
                top: Number(root.max)
            }
            text: String(root.value)

            background: Rectangle {
                border.width: Geometry.dropDownList.borderWidth
                border.color: Constants.colorMediumGrey
                radius: Geometry.dropDownList.radius
                color: Constants.colorEerieBlack
            }

            // Only an acceptable number ends an edit; one equal to the stored
            // number sends nothing and the field shows the stored text again.
            onEditingFinished: {
                if (parseInt(text, 10) !== Number(root.value))
                    root.editingFinished(text)
                else
                    text = Qt.binding(() => String(root.value))
            }
        }

        VelButton {
            id: varyButton

            objectName: "varyButton"
            state: "tools"
            width: Geometry.velButton.toolButtonSize
            height: Geometry.velButton.toolButtonSize

            onClicked: root.randomize(root.__draw())

            SvgImageWithTooltip {
                anchors.fill: parent
                source: "qrc:/app/res/images/icon-randomize.svg"
                toolTipText: qsTr("Click to vary the border automatically")
            }
        }
    }
}
