import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// The scroll bar of the section list: no track, a thin grey handle with a
// drop shadow, never shorter than a tenth of the bar.
ScrollBar {
    minimumSize: 0.1
    background: Item {}

    contentItem: Rectangle {
        objectName: "scrollHandle"
        implicitWidth: Constants.scrollBarWidth
        radius: Constants.scrollBarWidth / 2
        color: Constants.colorMediumGrey

        VelControls.SoftShadow {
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
