import QtQuick

// The preview items without controllers, for the windows that show no
// editing view: the native zoom machinery expects them to exist.
Item {
    id: root
    objectName: "InnerPreviewSection"
    clip: true

    ImagePreviewSection {
        objectName: "ImagePreviewSection"
        visible: false
        anchors.centerIn: parent
        previewZoneSize: Qt.size(root.width, root.height)
        previewZoneItem: root
    }
}
