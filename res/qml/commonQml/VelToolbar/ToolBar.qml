import QtQuick
import app

// The toolbar of the applications without sections of their own: compare, then zoom.
VelToolBar {
    id: root

    CompareSection {
        labelVisibility: root.sectionNameVisibility
        zoomController: root.zoomController
        previewZoneController: root.previewZoneController
    }
    ZoomSection {
        labelVisibility: root.sectionNameVisibility
        compact: root.compact
        zoomController: root.zoomController
        previewZoneController: root.previewZoneController
    }
}
