import QtQuick
import QtQuick.Controls.Basic
import multi_app

// A chevron over one end of the filmstrip; its background is translucent,
// so the thumbnail under it stays in sight.
Button {
    id: root

    padding: HdrGeometry.moveButton.padding
    height: parent ? parent.height : 0
    width: HdrGeometry.moveButton.width

    contentItem: Image {
        asynchronous: true
        source: root.icon.source
        sourceSize: Qt.size(HdrGeometry.moveButton.imageSize, HdrGeometry.moveButton.imageSize)
        fillMode: Image.Pad
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
    }
    background: Rectangle {
        color: root.pressed || root.checked ? HdrConstants.moveButtonPressedBackground
             : root.hovered ? HdrConstants.moveButtonHoveredBackground
             : HdrConstants.moveButtonBackground
    }
}
