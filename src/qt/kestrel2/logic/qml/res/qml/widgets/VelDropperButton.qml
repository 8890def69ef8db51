import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// The colour picker's toggle: its icon changes while it is checked.
RoundButton {
    id: button

    radius: Constants.smallRoundedButtonRadius
    display: AbstractButton.IconOnly
    checkable: true
    hoverEnabled: true
    state: checked ? "selected" : "default"

    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()

    contentItem: Item {
        implicitWidth: picker.implicitWidth
        implicitHeight: picker.implicitHeight

        VelControls.SvgImage {
            id: picker
            objectName: "dropperIcon"
            source: "qrc:/kestrel2/logic/res/images/color-picker.svg"
        }
    }
    background: Rectangle {
        color: Constants.colorTransparent
        radius: button.radius
    }

    states: [
        State { name: "default" },
        State {
            name: "selected"
            PropertyChanges { target: picker; source: "qrc:/kestrel2/logic/res/images/color-picker-selected.svg" }
        }
    ]
}
