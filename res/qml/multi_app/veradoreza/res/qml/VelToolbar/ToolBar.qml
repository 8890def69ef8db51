import QtQuick
import app

// Compare and zoom, then the display modes of the sharpening.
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
    ModeSection {
        labelVisibility: root.sectionNameVisibility
    }
}
