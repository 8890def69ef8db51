import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// A two-state tab of the parameter block's header; its pictures are named by `namePrefics`.
TabButton {
    id: root

    property string namePrefics: ""
    property string toolTipText: ""

    width: Geometry.controlPointParametersSection.collapseButtonWidth
    height: Geometry.controlPointParametersSection.collapseButtonHeight
    checkable: true
    hoverEnabled: true
    padding: 0
    state: checked ? "selected" : "unselected"
    states: [
        State {
            name: "selected"
            PropertyChanges {
                picture.source: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/CPToggle-" + root.namePrefics
                                + "-selected.svg"
            }
        },
        State {
            name: "unselected"
            PropertyChanges {
                picture.source: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/CPToggle-" + root.namePrefics
                                + "-unselected.svg"
            }
        }
    ]
    background: Rectangle {
        color: Constants.colorTransparent
    }
    contentItem: SvgImage {
        id: picture

        objectName: "buttonImage"
        anchors.fill: parent
    }

    VelDeferredToolTip {
        text: root.toolTipText
        shown: root.hovered && root.toolTipText !== ""
    }
}
