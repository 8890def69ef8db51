import QtQuick
import app

// The floating copy of a dragged filter's header: it carries the drag to the
// stack's rows and scrolls the panel while it is held near the top or bottom
// edge of the visible area.
VelPanelSectionSwitch {
    id: root

    required property var scrollView
    required property var dragableView
    property int dragIndex: Constants.wrongValue
    property bool dragActive: false
    readonly property real scrollAreasHeight: Math.min(Geometry.edgeScroller.maxScrollAreasHeight,
                                                       scrollView.height * Constants.scrollAreaHeightRation)
    readonly property bool cursorInScrollArea: dragActive
                                               && (y < scrollAreasHeight || y > scrollView.height - scrollAreasHeight)
    readonly property bool __listWhollyVisible: dragableView.y >= scrollView.contentY
                                                && dragableView.y + dragableView.height
                                                   <= scrollView.contentY + scrollView.height
    readonly property real scrollSpeed: {
        if (!dragActive || !cursorInScrollArea || !parent || __listWhollyVisible)
            return 0
        const insideView = y > 0 && y < scrollView.height
        const maxSpeed = insideView ? Geometry.edgeScroller.maxScrollSpeed
                                    : Geometry.edgeScroller.acceleratedMaxScrollSpeed
        const distance = insideView ? Math.min(y, scrollView.height - y) : 0
        return (scrollAreasHeight - distance) / scrollAreasHeight * maxSpeed
    }
    readonly property real __scrollTarget: y < scrollView.height / 2
                                           ? dragableView.y
                                           : dragableView.y + dragableView.height - scrollView.height

    objectName: "draggedFilterVisualization"
    height: Geometry.edgeScroller.draggedHeaderHeight
    showHandleIcon: true
    state: "baseRightPanel"
    Drag.hotSpot.x: width / 2
    Drag.hotSpot.y: height / 2
    Drag.dragType: Drag.Internal

    onDragActiveChanged: {
        if (dragActive)
            Drag.start()
        else
            Drag.drop()
    }

    // Aimed again whenever the speed or the stack's end moves: a section
    // that closes or grows while the drag is held changes where the end lies.
    function __aimScroll() {
        edgeScroll.stop()
        if (scrollSpeed === 0)
            return
        edgeScroll.from = scrollView.contentY
        edgeScroll.to = __scrollTarget
        edgeScroll.duration = Math.abs(scrollView.contentY - __scrollTarget) / scrollSpeed
        edgeScroll.start()
    }
    onScrollSpeedChanged: __aimScroll()
    on__ScrollTargetChanged: if (scrollSpeed !== 0) __aimScroll()

    // The user's own scroll: content aligning itself later leaves it be.
    Binding {
        target: root.scrollView
        property: "heldScrolling"
        value: edgeScroll.running
        when: !!root.scrollView && "heldScrolling" in root.scrollView
    }

    NumberAnimation {
        id: edgeScroll
        target: root.scrollView
        property: "contentY"
        easing.type: Easing.Linear
    }
}
