import QtQuick
import app

// A collapsible section of the right panel: the header's checked state opens
// it; the content's height slides, and the open section brings itself into
// view in the panel's scroll area. It slides only once the person has
// pressed a button or a key: a section that opens or grows as the window is
// built shows its new height at once.
Rectangle {
    id: root

    property var scrollView: null
    property alias switcher: headerLoader.sourceComponent
    property alias switcherItem: headerLoader.item
    property alias footer: footerLoader.sourceComponent
    property alias footerItem: footerLoader.item
    property alias delegate: contentList.delegate
    property alias model: contentList.model
    property alias currentItem: contentList.currentItem
    property bool selfAlignEnabled: true
    property bool enableAutoscrollToBottomSide: false
    // Whether the section brings itself into view when its opening ends.
    // Sections opened together (filters stacked in one go) end their slides
    // in no fixed order, and the last to end would take the view.
    property bool alignWhenOpened: true

    // The view's count of outside scrolls when the content began to change
    // height: the section aligns itself afterwards only if the user has not
    // scrolled the view meanwhile.
    property var __outsideScrollsAtChange: undefined
    // Whether the person had pressed when the change began: a section still
    // opening as the panel is built leaves the panel at its top, however
    // late its opening ends.
    property bool __pressedAtChange: false
    // Whether a press anywhere counts, not only one on the view: a filter
    // added from the left panel brings its section into view.
    property bool anyPressCounts: false

    // Whether height changes slide. A scene without the application's
    // notifier cannot tell, and slides.
    readonly property bool __sliding: typeof GlobalEventNotifier === "undefined" || !GlobalEventNotifier
                                      || GlobalEventNotifier.personActed

    function __noteChange() {
        __outsideScrollsAtChange = scrollView ? scrollView.outsideScrolls : undefined
        __pressedAtChange = !!scrollView
                && (anyPressCounts ? scrollView.personPressedAnywhere : scrollView.personPressed) !== false
    }

    function __alignAfterChange() {
        if (scrollView && __pressedAtChange && scrollView.outsideScrolls === __outsideScrollsAtChange)
            showAccordion()
    }

    // Sent when the open content has slid to a new height.
    signal contentResized()

    // Brings the section back into view after a section above it changed
    // height, on the terms of its own last change: not if the person has
    // scrolled the view since.
    function keepInView() {
        if (selfAlignEnabled)
            __alignAfterChange()
    }

    function showAccordion() {
        if (!scrollView)
            return
        const y = root.mapToItem(scrollView.contentItem, 0, 0).y
        if (enableAutoscrollToBottomSide && root.height > scrollView.height)
            scrollView.showSection(y + root.height - scrollView.height, y + root.height)
        else
            scrollView.showSection(y, y + root.height)
    }

    color: Constants.colorTransparent
    clip: true
    implicitHeight: footerLoader.y + footerLoader.height

    Loader {
        id: headerLoader
        width: root.width
        anchors.top: parent.top
    }

    ListView {
        id: contentList

        // Height changes of the open content slide, then re-align the section.
        property bool heightBehaviourOn: false

        objectName: "accordionContent"
        interactive: false
        // Draws no highlight: the view's own would otherwise slide after the
        // current row, a frame at a time, whenever that row changes size.
        highlightFollowsCurrentItem: false
        width: root.width
        anchors.top: headerLoader.bottom
        anchors.topMargin: Geometry.slidersSection.verticalSpacing
        spacing: Geometry.slidersSection.verticalSpacing
        model: 1
        implicitHeight: contentHeight + Geometry.rightSideBar.itemMarginBottom
        height: implicitHeight

        // Without a slide, the state's end comes at once: open content shows
        // and is settled (it grows at once from then on), closed content
        // hides. Kept when slides begin, for the next slide to start from.
        Binding on visible {
            when: !root.__sliding
            value: contentList.state !== "unchecked"
            restoreMode: Binding.RestoreNone
        }
        Binding on heightBehaviourOn {
            when: !root.__sliding
            value: contentList.state !== "unchecked"
            restoreMode: Binding.RestoreNone
        }

        Behavior on implicitHeight {
            enabled: contentList.heightBehaviourOn && root.__sliding
            SequentialAnimation {
                ScriptAction {
                    script: root.__noteChange()
                }
                NumberAnimation {
                    duration: Constants.velButtonScaleAnimationDuration
                }
                ScriptAction {
                    script: {
                        if (root.selfAlignEnabled)
                            root.__alignAfterChange()
                        root.contentResized()
                    }
                }
            }
        }

        states: State {
            name: "unchecked"
            when: !headerLoader.item || !headerLoader.item.checked
            PropertyChanges {
                contentList.implicitHeight: 0
            }
        }

        transitions: [
            Transition {
                to: "unchecked"
                enabled: root.__sliding
                SequentialAnimation {
                    ScriptAction {
                        script: contentList.heightBehaviourOn = false
                    }
                    NumberAnimation {
                        property: "implicitHeight"
                        duration: Constants.velButtonScaleAnimationDuration
                    }
                    PropertyAction {
                        target: contentList
                        property: "visible"
                        value: false
                    }
                }
            },
            Transition {
                from: "unchecked"
                enabled: root.__sliding
                SequentialAnimation {
                    ScriptAction {
                        script: root.__noteChange()
                    }
                    PropertyAction {
                        target: contentList
                        property: "visible"
                        value: true
                    }
                    NumberAnimation {
                        property: "implicitHeight"
                        duration: Constants.velButtonScaleAnimationDuration
                    }
                    ScriptAction {
                        script: {
                            if (root.alignWhenOpened)
                                root.__alignAfterChange()
                            contentList.heightBehaviourOn = true
                        }
                    }
                }
            }
        ]
    }

    Loader {
        id: footerLoader
        anchors.top: contentList.bottom
        anchors.left: parent.left
        anchors.leftMargin: Geometry.rightSideBar.separatorPadding
        anchors.right: parent.right
        sourceComponent: VelHorizontalLine {}
    }
}
