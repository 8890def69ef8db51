import QtQuick
import app
import velControls

// One section of the left panel: its header opens it, and while open it
// takes the room the list has left. Blocks add their content below the
// header and name the header.
Item {
    id: root

    property AccordionList accordionList: null
    readonly property real contentHeight: accordionList ? accordionList.contentHeight : 0
    readonly property alias switcher: switcher

    property bool __built: false
    property bool __counted: false
    // Heights slide only once the person has pressed a button or a key: the
    // room a section gets while the window is built shows at once. A scene
    // without the application's notifier cannot tell, and slides.
    readonly property bool __sliding: typeof GlobalEventNotifier === "undefined" || !GlobalEventNotifier
                                      || GlobalEventNotifier.personActed

    clip: true
    implicitHeight: switcher.implicitHeight + separator.implicitHeight
    height: implicitHeight + (switcher.checked ? contentHeight : 0)
    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined

    Behavior on height {
        enabled: root.__built && root.__sliding
        NumberAnimation {
            duration: Constants.velButtonScaleAnimationDuration
            onRunningChanged: {
                if (running && root.accordionList && !root.__counted) {
                    root.__counted = true
                    root.accordionList.__runningAnimations += 1
                } else if (!running && root.__counted) {
                    root.__counted = false
                    root.accordionList.__runningAnimations -= 1
                }
            }
        }
    }

    Component.onCompleted: __built = true

    VelPanelSectionSwitch {
        id: switcher
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        checked: false
        state: "leftPanel"
        hoverEnabled: InstantHelpController.available && InstantHelpController.show
        showLabelText: true
        subMenuHoverEnabled: !!subMenuModel && hoverEnabled
        labelFont: Qt.font({
                               "family": Fonts.defaultFontName,
                               "pixelSize": Geometry.leftSideBar.fontSize,
                               "bold": true,
                               "letterSpacing": Geometry.leftSideBar.letterSpacing
                           })
    }

    VelHorizontalLine {
        id: separator
        z: 1
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: Geometry.rightSideBar.separatorPadding
        anchors.right: parent.right
    }
}
