import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// A small dark square with a turning spinner. It stays for a moment after
// running turns false, so that a short display does not flicker.
BusyIndicator {
    id: control

    padding: 0

    contentItem: Rectangle {
        id: content
        objectName: "busyIndicatorSquare"
        implicitWidth: Geometry.busyIndicator.width
        implicitHeight: Geometry.busyIndicator.height
        border.width: Geometry.busyIndicator.borderSize
        border.color: Constants.colorMediumGrey
        radius: Geometry.busyIndicator.borderRadius
        color: Constants.colorBlack20PercentTransparent
        visible: control.running || timer.running

        SvgImage {
            id: image
            objectName: "busyIndicatorSpinner"
            anchors.centerIn: parent
            height: Geometry.busyIndicator.spinnerHeight
            width: Geometry.busyIndicator.spinnerWidth
            source: "qrc:/app/res/images/imagePreview/spinner-icon"
        }

        PropertyAnimation {
            id: animation
            target: image
            property: "rotation"
            from: 0
            to: 360
            duration: Constants.busyIndicatorRepeatTime
            loops: Animation.Infinite
            running: content.visible
        }

        Timer {
            id: timer

            // Only changes after creation count: one made idle stays hidden.
            property bool armed: false

            interval: Constants.displayDelayTime
            repeat: false
            Component.onCompleted: armed = true
        }
    }

    // A handler of its own rather than a Connections that is switched on by
    // running: the linger must not depend on the order of those updates.
    onRunningChanged: {
        if (!running && timer.armed)
            timer.restart()
    }
}
