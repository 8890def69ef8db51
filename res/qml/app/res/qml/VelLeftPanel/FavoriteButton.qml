import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The star that marks a favourite.
AbstractButton {
    id: root

    checkable: true
    implicitWidth: Geometry.previewSection.favoriteButtonSize
    implicitHeight: Geometry.previewSection.favoriteButtonSize

    contentItem: Image {
        objectName: "favoriteImage"
        source: root.checked ? "qrc:/app/res/images/leftPanel/filters/icon-favorite-selected.svg"
                             : "qrc:/app/res/images/leftPanel/filters/icon-favorite-unselected.svg"
        sourceSize.width: root.width
        sourceSize.height: root.height
        fillMode: Image.PreserveAspectFit
    }
}
