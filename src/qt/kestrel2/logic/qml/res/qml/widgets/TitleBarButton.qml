import QtQuick
import "qrc:/velControls/res/qml/VelControls" as VelControls
import kestrel2.logic

// A small icon button of the palette's title bar.
VelGeneratingEventButton {
    id: button
    property string iconSource

    implicitWidth: Geometry.kestrel.closeButtonSize
    implicitHeight: Geometry.kestrel.closeButtonSize

    contentItem: VelControls.SvgImage {
        source: button.iconSource
    }
}
