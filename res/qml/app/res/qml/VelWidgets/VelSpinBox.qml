import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// A number field with its unit: idle it shows the value and the unit
// ("0 Ev"), focused the bare value for editing; two small arrow buttons at
// its right edge step the value.
SpinBox {
    id: root

    property bool tooltipEnabled: false
    property string tooltipText: ""
    property string units: "Ev"

    // The text as typed, without the unit, on Return, Enter or leaving the field.
    signal editingFinished(string text)

    editable: true

    contentItem: TextInput {
        id: input
        anchors.fill: parent
        anchors.rightMargin: Geometry.velSpinBox.indicatorImplicitWidth
        // Idle, the overlay shows the value with its unit over the field's
        // own text, which is kept: emptied, leaving the field would commit
        // an empty text as the value.
        text: root.displayText
        horizontalAlignment: Qt.AlignHCenter
        verticalAlignment: Qt.AlignVCenter
        color: activeFocus ? Constants.colorLightGrey : Constants.colorTransparent
        readOnly: !root.editable
        validator: root.validator
        clip: true
        onEditingFinished: root.editingFinished(text)

        Text {
            objectName: "spinBoxUnits"
            anchors.centerIn: parent
            font: root.font
            color: Constants.colorLightGrey
            textFormat: Text.PlainText
            visible: !input.activeFocus
            //: %1 is value, %2 is unit
            text: qsTr("%1 %2").arg(root.displayText).arg(root.units)
        }
    }

    background: Rectangle {
        color: Constants.colorDropDownListBackground
        border.width: Geometry.defaultBorderWidth
        border.color: Constants.colorMediumGrey
        radius: Geometry.dropDownList.radius
    }

    up.indicator: SvgImage {
        objectName: "spinBoxUp"
        anchors.right: parent.right
        anchors.top: parent.top
        height: root.height / 2
        width: height * 12 / 9
        source: root.up.pressed ? "qrc:/app/res/images/controls/SpinBox/Button-Step-ArrowUp-Pressed.svg"
                                : root.up.hovered ? "qrc:/app/res/images/controls/SpinBox/Button-Step-ArrowUp-Hovered.svg"
                                                  : "qrc:/app/res/images/controls/SpinBox/Button-Step-ArrowUp.svg"
    }

    down.indicator: SvgImage {
        objectName: "spinBoxDown"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.height / 2
        width: height * 12 / 9
        source: root.down.pressed ? "qrc:/app/res/images/controls/SpinBox/Button-Step-Arrowdown-Pressed.svg"
                                  : root.down.hovered ? "qrc:/app/res/images/controls/SpinBox/Button-Step-Arrowdown-Hovered.svg"
                                                      : "qrc:/app/res/images/controls/SpinBox/Button-Step-Arrowdown.svg"
    }

    VelDeferredToolTip {
        text: root.tooltipText
        shown: root.hovered && root.tooltipEnabled
    }
}
