import QtQuick
import "qrc:/velControls/res/qml/VelControls" as VelControls
import kestrel2.logic

// A small button of the palette's title bar; every click keeps the palette
// in front.
Item {
    id: button
    property url source
    property bool checkable: false
    property bool checked: false
    signal clicked()

    width: Geometry.kestrel.closeButtonSize
    height: Geometry.kestrel.closeButtonSize

    VelControls.SvgImage {
        anchors.fill: parent
        source: button.source
    }
    MouseArea {
        anchors.fill: parent
        onClicked: {
            KestrelControl.keepMaximized = true
            if (button.checkable)
                button.checked = !button.checked
            button.clicked()
        }
    }
}
