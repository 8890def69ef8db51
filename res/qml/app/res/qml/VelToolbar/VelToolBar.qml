import QtQuick
import QtQuick.Layouts
import app

// The dark strip over the preview. The sections a composition declares
// inside it sit in one centred row, spread up to a fixed gap apart.
Rectangle {
    id: toolBar

    default property alias sections: row.data
    required property var zoomController
    required property var previewZoneController
    readonly property bool sectionNameVisibility: width > Geometry.toolBar.sectionInvisibleSize

    // The gap between visible neighbours: what the toolbar has left over,
    // shared out, at most the preferred margin; none for a single section.
    function sectionsSpacing() {
        let visibleCount = 0
        let used = 0
        for (let i = 0; i < row.children.length; ++i) {
            const child = row.children[i]
            if (!child.visible)
                continue
            ++visibleCount
            used += child.width
        }
        if (visibleCount <= 1)
            return 0
        const free = Math.max(0, toolBar.width - used)
        return Math.min(free / (visibleCount - 1), Geometry.toolBar.preferredSectionsMargin)
    }

    color: Constants.colorEerieBlack

    RowLayout {
        id: row
        objectName: "ToolBarLayout"
        anchors.centerIn: parent
        spacing: toolBar.sectionsSpacing()
        // Where the sections are wider than the strip even without gaps (the
        // preview beside both panels at the smallest window), the row is
        // drawn smaller, whole and inside the strip, instead of over the
        // panels beside it.
        scale: width > toolBar.width && toolBar.width > 0 ? toolBar.width / width : 1
    }
}
