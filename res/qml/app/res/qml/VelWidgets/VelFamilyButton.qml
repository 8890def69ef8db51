import app
import velControls

// One segment of a joined row of icon toggles: "left", "middle" or "right"
// picks the segment's rounded corners.
VelSvgButton {
    id: button

    property string type: "left"
    readonly property string bgPath: "qrc:/app/res/images/buttons/familyButtonBg/" + type

    checkable: true
    backgroundImageInitial: bgPath + "/initial.svg"
    backgroundImageHovered: bgPath + "/hovered.svg"
    backgroundImageSelected: bgPath + "/selected.svg"
    backgroundImagePressed: bgPath + "/pressed.svg"
}
