import QtQuick
import app

// The two-row separator of the panels; highlighted, a yellow line with a
// dot at its left end marks where a dragged filter would land.
Rectangle {
    id: root

    implicitHeight: Geometry.horizontalLineHeight
    state: "default"

    Rectangle {
        id: selectedCircle
        objectName: "horizontalLineCircle"
        visible: false
        color: Constants.colorSunYellow
        radius: Geometry.horizontalLine.selectedPointerRadius
        width: radius * 2
        height: width
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.topMargin: -Geometry.horizontalLine.selectedPointerCenterOffset
    }

    Rectangle {
        id: bottomPart
        objectName: "horizontalLineBottom"
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.height / 2
    }

    states: [
        State {
            name: "default"
            PropertyChanges {
                root.color: Constants.colorFullBlack
                bottomPart.color: Constants.colorMediumGrey
            }
        },
        State {
            name: "settings"
            PropertyChanges {
                root.color: Constants.colorTransparent
                bottomPart.color: Constants.colorCharcoalGrey
            }
        },
        State {
            name: "highlighted"
            PropertyChanges {
                root.color: Constants.colorSunYellow
                bottomPart.color: Constants.colorTransparent
                selectedCircle.visible: true
            }
        }
    ]
}
