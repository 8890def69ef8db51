import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// One round tool button of the brush panel: its icon over a background that
// shows while it is the tool in use, pressed or hovered.
RadioButton {
    id: button
    property string iconPath

    readonly property string imageFolder: "qrc:/kestrel2/logic/res/images/"

    checked: false
    autoExclusive: false
    hoverEnabled: true
    padding: 0
    spacing: 0
    state: (checked || pressed) ? "selected" : hovered ? "hover" : "normal"

    indicator: Item {
        implicitWidth: Geometry.kestrelBrushRadiobutton.iconSize
        implicitHeight: Geometry.kestrelBrushRadiobutton.iconSize
    }
    contentItem: Item {
        implicitWidth: Geometry.kestrelBrushRadiobutton.iconSize
        implicitHeight: Geometry.kestrelBrushRadiobutton.iconSize

        // Larger than the button: it draws under the neighbours' spacing.
        VelControls.SvgImage {
            id: background
            objectName: "toolBackground"
            anchors.centerIn: parent
            width: Geometry.kestrelBrushRadiobutton.buttonSize
            height: Geometry.kestrelBrushRadiobutton.buttonSize
            visible: false
        }
        VelControls.SvgImage {
            anchors.centerIn: parent
            width: Geometry.kestrelBrushRadiobutton.iconSize
            height: Geometry.kestrelBrushRadiobutton.iconSize
            source: button.iconPath
        }
    }

    states: [
        State { name: "normal" },
        State {
            name: "selected"
            PropertyChanges {
                target: background
                visible: true
                source: button.imageFolder + "buttons/background-kestrel-tool-button-on-click.svg"
            }
        },
        State {
            name: "hover"
            PropertyChanges {
                target: background
                visible: true
                source: button.imageFolder + "buttons/background-kestrel-tool-button-hover.svg"
            }
        }
    ]
}
