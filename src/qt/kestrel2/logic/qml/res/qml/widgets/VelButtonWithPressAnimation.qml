import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic

// A button that shrinks while it is pressed and grows back on release.
Button {
    id: root

    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.clicked()

    onPressed: scale = Constants.velButtonScalePressedValue
    onReleased: scale = Constants.velButtonScaleReleasedValue

    Behavior on scale {
        NumberAnimation {
            property: "scale"
            duration: Constants.velButtonScaleAnimationDuration
            easing.type: Easing.InOutQuad
        }
    }
}
