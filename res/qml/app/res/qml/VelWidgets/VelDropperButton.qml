import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The small round dropper: its picture tells whether its picking tool is armed.
RoundButton {
    id: root

    property bool selected: false
    property string tooltipText: ""
    property string disabledStateTooltipText: ""
    property string defaultIcon: "qrc:/app/res/images/color-picker.svg"
    property string selectedIcon: "qrc:/app/res/images/color-picker-selected.svg"
    property string disabledIcon: defaultIcon

    radius: Geometry.smallRoundedButton.radius
    display: AbstractButton.IconOnly
    checkable: true
    hoverEnabled: true
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.clicked()

    state: !enabled ? "disabled" : selected ? "selected" : "default"
    states: [
        State { name: "default"; PropertyChanges { picture.source: root.defaultIcon } },
        State { name: "selected"; PropertyChanges { picture.source: root.selectedIcon } },
        State { name: "disabled"; PropertyChanges { picture.source: root.disabledIcon } }
    ]

    contentItem: SvgImage {
        id: picture
    }
    background: Rectangle {
        radius: root.radius
        color: Constants.colorTransparent
    }

    VelDeferredToolTip {
        text: root.enabled ? root.tooltipText : root.disabledStateTooltipText
        shown: root.hovered && text !== ""
    }
}
