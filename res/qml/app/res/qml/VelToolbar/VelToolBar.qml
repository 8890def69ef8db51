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
    // What the visible sections need with nothing given up: a section that
    // gives up a part in a narrow strip tells its whole width as fullWidth.
    readonly property real fullWidth: {
        let used = 0
        for (let i = 0; i < row.children.length; ++i) {
            const child = row.children[i]
            if (child.visible)
                used += (child.fullWidth !== undefined ? child.fullWidth : child.implicitWidth) + child.Layout.leftMargin
                        + child.Layout.rightMargin
        }
        return used
    }
    // Where the sections are wider than the strip (the preview beside both
    // panels at the smallest window), they give up what they can spare, at
    // their own size: a button keeps its icon, the zoom keeps its box.
    readonly property bool compact: toolBar.width > 0 && fullWidth > toolBar.width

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
            used += child.width + child.Layout.leftMargin + child.Layout.rightMargin
        }
        if (visibleCount <= 1)
            return 0
        const free = Math.max(0, toolBar.width - used)
        return Math.min(free / (visibleCount - 1), Geometry.toolBar.preferredSectionsMargin)
    }

    color: Constants.colorEerieBlack
    // What still does not fit is cut at the strip's end, never drawn over the panels.
    clip: row.width > toolBar.width

    RowLayout {
        id: row
        objectName: "ToolBarLayout"
        // Centred; a row still wider than the strip starts at its left.
        x: Math.max(0, (toolBar.width - width) / 2)
        anchors.verticalCenter: parent.verticalCenter
        spacing: toolBar.sectionsSpacing()
    }
}
