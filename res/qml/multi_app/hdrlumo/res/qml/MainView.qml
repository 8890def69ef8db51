import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window as QQW
import VelTypes 1.0
import app
// Last, as in the window's file: a later import wins a name.
import multi_app

// The HDR application's main view in its main window (appWindow): the merge
// page and the tone-mapping page, one above the other; the mode of the HDR
// controller says which shows. Both pages live as long as the window. Loaded
// by URL, so that its types load while the window shows its first frame.
VelUI {
    id: velUi
    objectName: "MainUI"
    inkingEnabled: appWindow.inkingEnabled

    onOpenImage: appWindow.fileDialog.openImage()
    onToggleMaximizeScreenModeRequested: appWindow.visibility =
        appWindow.visibility === QQW.Window.Maximized ? QQW.Window.Windowed : QQW.Window.Maximized

    // The zoom shortcuts act on the tone-mapping preview only.
    function zoomIn() { if (UIController.mode === ApplicationMode.Toning) contentItem.previewSection.zoomIn() }
    function zoomOut() { if (UIController.mode === ApplicationMode.Toning) contentItem.previewSection.zoomOut() }
    function zoomFit() { if (UIController.mode === ApplicationMode.Toning) contentItem.previewSection.zoomFit() }
    function zoomOriginal() {
        if (UIController.mode === ApplicationMode.Toning)
            contentItem.previewSection.zoomOriginal()
    }

    content: SwipeView {
        id: pages
        objectName: "hdrPages"

        readonly property var leftPanel: currentItem ? currentItem.leftPanel : null
        readonly property var rightPanel: currentItem ? currentItem.rightPanel : null
        readonly property var previewSection: currentItem ? currentItem.previewSection : null
        // The list has come to the current page: no page change is under way.
        readonly property bool atRest: currentItem !== null && contentItem.contentY === currentItem.y

        orientation: Qt.Vertical
        interactive: false
        focus: true
        clip: true
        currentIndex: UIController.mode === ApplicationMode.Merging ? 0 : 1
        // Named, so that a driver can tell when a page change has come
        // to rest. The list takes a page's new height at once: its
        // highlight would otherwise grow to it a frame at a time, for
        // seconds after the window is finished, while nothing on the
        // page moves. Page changes still slide.
        Component.onCompleted: {
            contentItem.objectName = "hdrPagesList"
            contentItem.highlightResizeDuration = 0
            // Made at its full size, the list first lays the pages
            // out side by side, before it turns vertical, which
            // places them only from top to bottom: each is brought
            // back to the list's left edge.
            for (let i = 0; i < count; ++i)
                itemAt(i).x = 0
        }

        // A page shows while it is current or the pages move: one that
        // slid out of view could leave parts of itself drawn where a
        // frame of the slide had found them. Hidden at rest, it draws nothing.
        UiMerge {
            id: merging
            width: velUi.width
            height: velUi.height
            visible: SwipeView.isCurrentItem || !pages.atRest
            progressBarEnabled: SwipeView.isCurrentItem
        }
        UiToneMapping {
            id: toneMapping
            width: velUi.width
            height: velUi.height
            visible: SwipeView.isCurrentItem || !pages.atRest
            progressBarEnabled: SwipeView.isCurrentItem
            onAboutButtonClicked: velUi.aboutButtonClicked()
            onProgressBarEnabledChanged: FilterParametersControl.localAdjustmentsController
                                         .updateLocalAdjustmentsVisibleStatus(progressBarEnabled)
        }
    }
}
