import QtQuick
import app

// The scroll view of the long panels: tells registered items whether they
// can be seen, scrolls as little as needed to show a band, slides every
// programmatic scroll, snaps to the end, and can be frozen while a popup
// inside it is open.
Flickable {
    id: root

    property real savedContentY: 0
    property var trackIsObjDisplayedArr: []
    property bool isContentChangingEnabled: true
    readonly property bool needAutoScroll: isContentChangingEnabled && !atYBeginning && atYEnd
    property bool isRunningScrollToBottom: false
    // Where the slide to the end was sent; another scroll may cut it short.
    property real __bottomTarget: -1

    function checkForObjectsOnTheScreen() {
        const tracked = trackIsObjDisplayedArr
        let i = 0
        while (i < tracked.length) {
            const entry = tracked[i]
            // A destroyed item reads as null or has lost its parent scene.
            if (!entry || entry.height === undefined) {
                tracked.splice(i, 1)
                continue
            }
            const yInContent = entry.mapToItem(contentItem, 0, 0).y
            entry.displayed = entry.isAlwaysDisplayed === true
                    || (yInContent + entry.height >= contentY && yInContent <= contentY + height)
            ++i
        }
        trackIsObjDisplayedArrChanged()
    }

    function showSection(top, bottom) {
        if (!isContentChangingEnabled)
            return
        const visibleBottom = contentY + height
        if (bottom - top >= height) {
            contentY = top
            return
        }
        if (bottom > visibleBottom || top < contentY) {
            const newContentY = Math.max(0, contentY + bottom - visibleBottom)
            if (newContentY !== contentY) {
                isRunningScrollToBottom = newContentY + height >= contentHeight
                __bottomTarget = newContentY
                contentY = newContentY
            }
        }
    }

    onContentHeightChanged: checkForObjectsOnTheScreen()
    onHeightChanged: checkForObjectsOnTheScreen()
    onContentYChanged: checkForObjectsOnTheScreen()

    onNeedAutoScrollChanged: {
        if (!needAutoScroll)
            return
        scrollBehavior.enabled = false
        showSection(Math.max(0, contentHeight - height), contentHeight)
        scrollBehavior.enabled = true
    }

    onVisibleChanged: {
        if (visible)
            contentY = savedContentY
        else
            savedContentY = contentY
    }

    Behavior on contentY {
        id: scrollBehavior
        SequentialAnimation {
            NumberAnimation {
                duration: Constants.scrollDuration_ms
                easing.type: Easing.InQuad
            }
            ScriptAction {
                script: {
                    // Only the slide to the end re-aims, not a scroll that replaced it.
                    if (root.isRunningScrollToBottom && scrollBehavior.targetValue === root.__bottomTarget)
                        root.showSection(root.contentHeight, root.contentHeight)
                    root.isRunningScrollToBottom = false
                }
            }
        }
    }
}
