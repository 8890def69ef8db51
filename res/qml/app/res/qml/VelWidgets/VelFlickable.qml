import QtQuick
import QtQuick.Controls.Basic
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
    // Counts the scrolls that showSection did not make: the wheel, a drag or
    // flick, the scroll bar, or another caller setting contentY. Content
    // that aligns itself after a delay looks at it first, so that it never
    // takes the view back from where the user has just scrolled it.
    property int outsideScrolls: 0
    // The position showSection is sliding to, and whether it is writing contentY.
    property real __ownTarget: NaN
    property bool __ownWrite: false
    // Whether the person has pressed a mouse button on this view since it was
    // made. Content that opens or grows before that leaves the view where it
    // starts: a section still being built, a press elsewhere in the window,
    // or one on another window over it (a notice answered) is nothing the
    // person did here. A scene without the application's notifier cannot
    // tell, and counts as pressed. Its owner may also set it for an action of
    // the person's elsewhere that adds to the content.
    property bool personPressed: typeof GlobalEventNotifier === "undefined" || !GlobalEventNotifier
    // Whether the person has pressed anywhere in the application since.
    property bool personPressedAnywhere: personPressed
    Connections {
        target: root.personPressedAnywhere ? null : GlobalEventNotifier
        function onMousePressDetected() { root.personPressedAnywhere = true }
    }
    Connections {
        target: root.personPressed ? null : GlobalEventNotifier
        function onMousePressDetectedIn(window, globalPos) {
            if (window === root.Window.window && root.contains(root.mapFromGlobal(globalPos.x, globalPos.y)))
                root.personPressed = true
        }
    }
    // Set while something the user holds scrolls the view, such as a dragged
    // item held at its edge.
    property bool heldScrolling: false
    readonly property bool __userMoving: moving || heldScrolling
                                         || (!!ScrollBar.vertical && ScrollBar.vertical.pressed)

    // A move outside a slide and outside the user's hands is the flickable
    // keeping its content in bounds: nobody's scroll.
    function __noteScroll() {
        if (__ownWrite)
            return
        const sliding = scrollAnimation.running
        if (sliding ? scrollBehavior.targetValue !== __ownTarget : __userMoving)
            ++outsideScrolls
    }

    function __scrollOwn(y) {
        __ownTarget = y
        __ownWrite = true
        contentY = y
        __ownWrite = false
        // Moved at once (the slide switched off): nothing left to recognise.
        if (!scrollAnimation.running)
            __ownTarget = NaN
    }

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
        __reportingTracked = true
        trackIsObjDisplayedArrChanged()
        __reportingTracked = false
    }

    function showSection(top, bottom) {
        if (!isContentChangingEnabled)
            return
        // A band that ends less than a pixel short of the content's end (the
        // last section, its sub-pixel place rounded up in the content's
        // height) shows the end, so that the view rests there.
        if (bottom < contentHeight && contentHeight - bottom < 1)
            bottom = contentHeight
        const visibleBottom = contentY + height
        if (bottom - top >= height) {
            __scrollOwn(top)
            return
        }
        if (bottom > visibleBottom || top < contentY) {
            const newContentY = Math.max(0, contentY + bottom - visibleBottom)
            if (newContentY !== contentY) {
                isRunningScrollToBottom = newContentY + height >= contentHeight
                __bottomTarget = newContentY
                __scrollOwn(newContentY)
            }
        }
    }

    // A tracked item that shows, hides or joins the list tells it through the
    // list's change signal: which items are on screen is worked out again
    // then, not taken from the last time.
    property bool __reportingTracked: false
    onTrackIsObjDisplayedArrChanged: if (!__reportingTracked) checkForObjectsOnTheScreen()
    onContentHeightChanged: checkForObjectsOnTheScreen()
    onHeightChanged: checkForObjectsOnTheScreen()
    onContentYChanged: {
        __noteScroll()
        checkForObjectsOnTheScreen()
    }

    // The snap moves contentY, which needAutoScroll is computed from: it runs
    // once that computation is over, not inside it.
    function __snapToEnd() {
        if (!needAutoScroll)
            return
        scrollBehavior.enabled = false
        showSection(Math.max(0, contentHeight - height), contentHeight)
        scrollBehavior.enabled = true
    }
    onNeedAutoScrollChanged: if (needAutoScroll) Qt.callLater(__snapToEnd)

    onVisibleChanged: {
        if (visible)
            __scrollOwn(savedContentY)
        else
            savedContentY = contentY
    }

    Behavior on contentY {
        id: scrollBehavior
        SequentialAnimation {
            id: scrollAnimation
            NumberAnimation {
                duration: Constants.scrollDuration_ms
                easing.type: Easing.InQuad
            }
            ScriptAction {
                script: {
                    // Only the slide to the end re-aims, not a scroll that replaced it.
                    const reaim = root.isRunningScrollToBottom && scrollBehavior.targetValue === root.__bottomTarget
                    root.__ownTarget = NaN
                    if (reaim)
                        root.showSection(root.contentHeight, root.contentHeight)
                    root.isRunningScrollToBottom = false
                }
            }
        }
    }
}
