import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The square dropper of a picker-radius row; its owner binds checked to its
// tool and arms the tool on a click.
Button {
    id: root

    property string tooltipText: ""

    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    padding: 0
    hoverEnabled: true
    implicitWidth: Geometry.colorPickerButton.width
    implicitHeight: Geometry.colorPickerButton.height
    icon.source: "qrc:/app/res/images/color-picker.svg"
    icon.color: Constants.colorLightGrey
    icon.width: Geometry.colorPickerButton.iconSize
    icon.height: Geometry.colorPickerButton.iconSize
    display: AbstractButton.IconOnly

    background: SvgImage {
        id: backgroundImage
        source: "qrc:/app/res/images/color-picker/button-background-initial.svg"
    }

    state: checked ? "selected" : hovered ? "hovered" : ""
    states: [
        State {
            name: "selected"
            PropertyChanges {
                backgroundImage.source: "qrc:/app/res/images/color-picker/button-background-selected.svg"
                root.icon.color: Constants.colorWhite
            }
        },
        State {
            name: "hovered"
            PropertyChanges { root.icon.color: Constants.colorWhite }
        }
    ]

    VelDeferredToolTip {
        text: root.tooltipText
        shown: root.hovered && root.tooltipText !== ""
    }
}
