import QtQuick
import QtQuick.Controls.Basic
import velControls

// The vertical scroll bar of lists and panels: no track, a thin grey handle
// with a drop shadow, never shorter than a tenth of the bar.
ScrollBar {
    minimumSize: 0.1
    background: Item {}

    contentItem: Rectangle {
        objectName: "scrollHandle"
        implicitWidth: Constants.scrollBarWidth
        radius: Constants.scrollBarWidth / 2
        color: Constants.colorMediumGrey

        SoftShadow {
            // Below the handle that casts it.
            z: -1
            anchors.fill: parent
            cornerRadius: parent.radius
            verticalOffset: Constants.scrollBarShadowY
            radius: Constants.scrollBarShadowBlur
            color: Constants.scrollBarShadowColor
        }
    }
}
