import QtQuick
import QtQuick.Controls.Basic
import app
import LAVersion 1.0

// The local-adjustments manager of the current kind; the other kind's stays
// loaded out of sight and keeps its state. Only laType turns the page.
// A positioner, not a layout: the managers arrive from a loader of their
// own, and a layout that is told of their height while the layouts around
// it are still being completed keeps its old height for good.
Column {
    id: root

    property alias localAdjustmentsLoader: localAdjustmentsLoader
    property alias newLocalAdjustmentsLoader: newLocalAdjustmentsLoader

    spacing: Geometry.rightSideBar.verticalSpacing

    // The pages' view takes a page's new height at once: its highlight would
    // otherwise grow to it a frame at a time while nothing on the page moves.
    Binding {
        target: pages.contentItem
        property: "highlightResizeDuration"
        value: 0
    }

    SwipeView {
        id: pages
        objectName: "localAdjustmentsPages"
        width: root.width
        interactive: false
        currentIndex: FilterParametersControl.laType === LAVersion.Old ? 0 : 1

        LocalAdjustmentsLoader {
            id: localAdjustmentsLoader
            objectName: "localAdjustmentsLoader"
            // A tap on an empty spot of the page gives it the keyboard; one
            // that an item of the manager accepted never reaches the handler.
            TapHandler {
                onSingleTapped: localAdjustmentsLoader.forceActiveFocus()
            }
        }
        LocalAdjustmentsLoader {
            id: newLocalAdjustmentsLoader
            objectName: "newLocalAdjustmentsLoader"
            TapHandler {
                onSingleTapped: newLocalAdjustmentsLoader.forceActiveFocus()
            }
        }
    }
}
