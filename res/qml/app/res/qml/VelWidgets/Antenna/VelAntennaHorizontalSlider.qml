import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// A compact on-image slider. Every gesture gives one editStarted() and later
// one editEnded(); a second press within the double-click delay belongs to
// the same gesture, and with a resetValue it ends it at that value.
Item {
    id: root

    property alias value: slider.value
    property alias from: slider.from
    property alias to: slider.to
    property alias hovered: slider.hovered
    property alias pressed: slider.pressed
    property var resetValue: undefined
    property bool useDarkHandle: false
    property var zoomController

    signal editStarted()
    signal valueModified(real newValue)
    signal editEnded()

    clip: true
    implicitWidth: Geometry.controlPointSlider.width
    implicitHeight: Geometry.controlPointSlider.maxHeight
    LayoutMirroring.childrenInherit: true

    QtObject {
        id: handles
        readonly property string stillHandle: root.useDarkHandle
            ? "qrc:/app/res/images/controlpoint/SliderIndicators/slider-handle-still-dark.svg"
            : "qrc:/app/res/images/controlpoint/SliderIndicators/slider-handle-still.svg"
        readonly property string hoverHandle: root.useDarkHandle
            ? "qrc:/app/res/images/controlpoint/SliderIndicators/slider-handle-hover-dark.svg"
            : "qrc:/app/res/images/controlpoint/SliderIndicators/slider-handle-hover.svg"
        readonly property string clickedHandle: root.useDarkHandle
            ? "qrc:/app/res/images/controlpoint/SliderIndicators/slider-handle-clicked-dark.svg"
            : "qrc:/app/res/images/controlpoint/SliderIndicators/slider-handle-clicked.svg"
    }

    VelAntennaLine {
        id: sliderBackgroundIntend
        length: Geometry.controlPointSlider.leftIndentWidth
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }

    Slider {
        id: slider
        objectName: (typeof UIname === "string" ? UIname.replace(/\s/g, "") : "") + "_Slider"
        anchors.left: sliderBackgroundIntend.right
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: Geometry.controlPointSlider.height
        from: 0
        to: root.zoomController ? Math.hypot(root.zoomController.zoomedImageSize.width,
                                             root.zoomController.zoomedImageSize.height) : 0
        padding: Constants.zeroSpacing
        orientation: Qt.Horizontal

        background: SvgImage {
            id: sliderBackground
            anchors.left: slider.left
            anchors.bottom: slider.bottom
            width: slider.width
            smooth: false
        }
        handle: SvgImage {
            id: activePointImage
            objectName: "SliderHandle"
            width: Geometry.controlPointSlider.handleWidth
            height: Geometry.controlPointSlider.handleHeight
            x: slider.visualPosition * (slider.availableWidth - width)
            anchors.verticalCenter: slider.verticalCenter
            smooth: false
        }

        Timer {
            id: doubleClickTimer
            interval: Constants.doubleClickSecondDelay_ms
            repeat: false
            running: false
            onTriggered: {
                if (slider.pressed)
                    return
                root.valueModified(slider.value)
                root.editEnded()
            }
        }

        onMoved: root.valueModified(slider.value)
        onPressedChanged: {
            if (pressed) {
                if (!doubleClickTimer.running) {
                    root.valueModified(slider.value)
                    root.editStarted()
                }
                return
            }
            if (!doubleClickTimer.running) {
                doubleClickTimer.start()
                return
            }
            // The second release of a double-click.
            if (root.resetValue === undefined)
                return
            doubleClickTimer.stop()
            Qt.callLater(function () {
                root.valueModified(root.resetValue)
                root.editEnded()
            })
        }
    }

    states: [
        State {
            name: "default"
            when: !slider.pressed
            PropertyChanges {
                target: slider.handle
                source: slider.hovered ? handles.hoverHandle : handles.stillHandle
            }
            PropertyChanges {
                target: slider.background
                height: Geometry.controlPointSlider.height
                source: "qrc:/app/res/images/controlpoint/SliderHorizontalLine.svg"
                width: slider.position * (slider.width - slider.handle.width) + slider.handle.width
            }
        },
        State {
            name: "pressed"
            when: slider.pressed
            PropertyChanges {
                target: slider.handle
                source: handles.clickedHandle
            }
            PropertyChanges {
                target: slider.background
                height: Geometry.controlPointSlider.pressedHeight
                anchors.leftMargin: Geometry.controlPointSlider.pressedSliderExtraLeftMergin
                source: "qrc:/app/res/images/controlpoint/SliderEdit.svg"
                width: slider.width
            }
        }
    ]
}
