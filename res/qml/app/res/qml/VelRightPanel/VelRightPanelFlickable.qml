import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The scrolled content of the right panel. Of the items registered in
// trackIsObjDisplayedArr it tells the histogram controller whether any
// histogram view is on screen, so that the engine measures histograms only
// then.
VelFlickable {
    id: root

    property var histogramController: null
    // Tracked for their own sake, not as histograms.
    property var loupeItem: null
    property var modeItem: null

    readonly property bool anyHistogramVisible: {
        const tracked = trackIsObjDisplayedArr
        for (let i = 0; i < tracked.length; ++i) {
            const entry = tracked[i]
            if (!entry || entry === loupeItem || entry === modeItem)
                continue
            if (entry.displayed === true && entry.visible === true)
                return true
        }
        return false
    }

    objectName: "contentScrollView"
    contentWidth: width
    contentHeight: isContentChangingEnabled || scrollBar.active ? contentItem.childrenRect.height : contentHeight
    clip: true
    focus: true

    onAnyHistogramVisibleChanged: {
        if (histogramController)
            histogramController.dynamicModelShown(anyHistogramVisible)
    }

    ScrollBar.vertical: VelScrollBar {
        id: scrollBar
        objectName: "RightPanelScrollBar"
        visible: root.contentHeight > root.height
        parent: root
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }
}
