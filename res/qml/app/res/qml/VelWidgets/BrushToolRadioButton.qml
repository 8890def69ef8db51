import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// An icon-only tool button, exclusive with its siblings. The icon's URL comes
// through `text`, which is therefore never drawn; callers set it to a
// resource path of their own, never a translated string or user data.
RadioButton {
    id: control

    checked: false
    state: "normal"

    indicator: Item {
        implicitWidth: Geometry.brushToolRadioButton.iconSize
        implicitHeight: Geometry.brushToolRadioButton.iconSize
    }

    contentItem: Item {
        implicitWidth: Geometry.brushToolRadioButton.iconSize
        implicitHeight: Geometry.brushToolRadioButton.iconSize

        SvgImage {
            id: background
            objectName: control.objectName + "_Background"
            width: Geometry.brushToolRadioButton.size
            height: Geometry.brushToolRadioButton.size
            anchors.centerIn: parent
            visible: false
        }
        SvgImage {
            objectName: control.objectName + "_Icon"
            width: Geometry.brushToolRadioButton.iconSize
            height: Geometry.brushToolRadioButton.iconSize
            anchors.centerIn: parent
            source: control.text
        }
    }

    states: [
        State {
            name: "normal"
            when: !control.checked && !control.hovered
            PropertyChanges { target: background; visible: false }
        },
        State {
            name: "selected"
            when: control.checked
            PropertyChanges {
                target: background
                visible: true
                source: "qrc:/app/res/images/buttons/background-kestrel-tool-button-on-click.svg"
            }
        },
        State {
            name: "hover"
            when: !control.checked && control.hovered
            PropertyChanges {
                target: background
                visible: true
                source: "qrc:/app/res/images/buttons/background-kestrel-tool-button-hover.svg"
            }
        }
    ]
}
