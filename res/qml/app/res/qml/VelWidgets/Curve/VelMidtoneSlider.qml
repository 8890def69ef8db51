import QtQuick
import QtQuick.Controls.Basic
import app
import velControls
import EventFilter 1.0
import QEvent 1.0
import LACHandleType 1.0
import ui.common 1.0

// The black point, white point and mid-tone of one channel under the curve.
// The values live in the curve model; every move goes to the controller and
// the sliders show what the model then holds.
EventFilter {
    id: root

    property alias implicitSliderWidth: rangeSlider.implicitWidth
    property int channel: UICommon.RGB
    property var lacController
    property var curveModel
    property int filterIndex: Constants.wrongValue

    function syncValues() {
        rangeSlider.first.value = curveModel ? curveModel.getXLowPoint(channel) : 0
        rangeSlider.second.value = curveModel ? curveModel.getXHighPoint(channel) : 0
        midtone.value = curveModel ? curveModel.getGamma(channel) : 0
    }

    // True while a gesture has changed a value that is not recorded yet.
    property bool __pending: false

    function __move(type, value) {
        if (!lacController)
            return
        lacController.moveMidtoneHandle(channel, type, value)
        __pending = true
    }

    // Records the changes since the gesture began; a touch that changed nothing records nothing.
    function __store() {
        if (__pending && lacController)
            lacController.applyPendingHistoryCommand()
        __pending = false
    }

    // The value each pressed handle had at its press, until the pointer has left it.
    property var __pressValues: ({})

    function __pressedChanged(type, pressed, value) {
        DynamicFiltersListController.setActiveFilterIndex(filterIndex)
        if (pressed) {
            __pressValues[type] = value
        } else {
            delete __pressValues[type]
            __store()
        }
    }

    // The value a handle keeps after a pointer move. The slider puts the
    // value under the pointer at the press already; a handle moves only once
    // the pointer has gone a pixel, so that a click on it changes nothing.
    function __moved(type, value, pixelsPerUnit) {
        const start = __pressValues[type]
        if (start !== undefined && start !== null) {
            if (Math.abs(value - start) * pixelsPerUnit < 1)
                return start
            __pressValues[type] = null
        }
        __move(type, value)
        return value
    }

    width: rangeSlider.width
    height: rangeSlider.height
    implicitWidth: rangeSlider.implicitWidth
    implicitHeight: rangeSlider.implicitHeight
    filterEvents: [QEvent.MouseButtonDblClick]

    onChannelChanged: syncValues()
    onCurveModelChanged: syncValues()

    // A double-click resets the handle under it, and is its own step at once.
    onEventDetected: (type, x, y, name) => {
        switch (name) {
        case "ShadowsSlider":
            __move(LACHandleType.LOW_POINT, 0.0)
            break
        case "MidtonesSlider":
            __move(LACHandleType.MIDTONE, 0.0)
            break
        case "HighlightsSlider":
            __move(LACHandleType.HIGH_POINT, 1.0)
            break
        default:
            return
        }
        handleNextClickForMs(Constants.doubleClickSecondDelay_ms)
        __store()
    }

    Connections {
        target: root.curveModel
        ignoreUnknownSignals: true
        function onDataChanged() {
            root.syncValues()
        }
    }

    RangeSlider {
        id: rangeSlider

        // The handles' centres lie under those of the curve's end points; the
        // slider's own mapping of the pointer uses the same track, so a click
        // on a handle leaves its value as it is.
        readonly property real track: availableWidth - Geometry.sliderHandle.width

        leftPadding: (Geometry.levelAndCurvesWidget.handleWidth - Geometry.sliderHandle.width) / 2
        rightPadding: leftPadding
        from: 0
        to: 1
        background: Item {}

        first.value: root.curveModel ? root.curveModel.getXLowPoint(root.channel) : 0
        first.onMoved: first.value = root.__moved(LACHandleType.LOW_POINT, first.value, track)
        first.onPressedChanged: root.__pressedChanged(LACHandleType.LOW_POINT, first.pressed, first.value)
        first.handle: SvgImageWithTooltip {
            objectName: "ShadowsSlider"
            x: rangeSlider.leftPadding + rangeSlider.first.visualPosition * rangeSlider.track
            y: (rangeSlider.availableHeight - height) / 2
            width: Geometry.sliderHandle.width
            height: Geometry.sliderHandle.height
            source: "qrc:/app/res/images/curve-tool-handle-black.svg"
            toolTipText: qsTr("Adjust the shadows")
        }

        second.value: root.curveModel ? root.curveModel.getXHighPoint(root.channel) : 0
        second.onMoved: second.value = root.__moved(LACHandleType.HIGH_POINT, second.value, track)
        second.onPressedChanged: root.__pressedChanged(LACHandleType.HIGH_POINT, second.pressed, second.value)
        second.handle: SvgImageWithTooltip {
            objectName: "HighlightsSlider"
            x: rangeSlider.leftPadding + rangeSlider.second.visualPosition * rangeSlider.track
            y: (rangeSlider.availableHeight - height) / 2
            width: Geometry.sliderHandle.width
            height: Geometry.sliderHandle.height
            source: "qrc:/app/res/images/curve-tool-handle-white.svg"
            toolTipText: qsTr("Adjust the highlights")
        }

        Slider {
            id: midtone

            // Tells that a key changed the value and its release has not come yet.
            property bool keyboardChange: false
            readonly property real base: (rangeSlider.second.value - rangeSlider.first.value) * rangeSlider.track

            objectName: "ctrlMidle"
            // The handle's centre runs over the slider's whole width.
            leftPadding: -Geometry.sliderHandle.width / 2
            rightPadding: leftPadding
            topPadding: 0
            bottomPadding: 0
            from: -1.0
            to: 1.0
            value: root.curveModel ? root.curveModel.getGamma(root.channel) : 0
            width: base * Constants.widthPercentageOfParentSlider
            height: rangeSlider.height
            // The middle 70 % between the two handles' centres.
            x: base * Constants.offsetForInnerSlider + rangeSlider.leftPadding
               + rangeSlider.first.visualPosition * rangeSlider.track + Geometry.sliderHandle.width / 2

            onMoved: value = root.__moved(LACHandleType.MIDTONE, value, availableWidth / (to - from))
            onPressedChanged: root.__pressedChanged(LACHandleType.MIDTONE, pressed, value)

            Keys.onPressed: event => {
                const next = KeyboardHandler.sliderKeysToValueChange(event, value, 1.0, -1.0,
                                                                     Constants.midtoneSliderDefaultMovementStep)
                if (next === undefined || !event.accepted)
                    return
                value = next
                root.__move(LACHandleType.MIDTONE, next)
                keyboardChange = true
            }
            Keys.onReleased: event => {
                if (event.isAutoRepeat || event.key === Qt.Key_Shift || !keyboardChange)
                    return
                keyboardChange = false
                root.__store()
            }

            background: SvgImage {
                y: -height / 2
                width: midtone.width
                height: Geometry.rangeSlider.scaleLineHeight
                source: "qrc:/app/res/images/lines-grades-grey.svg"
            }
            handle: SvgImageWithTooltip {
                objectName: "MidtonesSlider"
                x: midtone.leftPadding + midtone.visualPosition * (midtone.availableWidth - width)
                y: (midtone.height - height) / 2
                width: Geometry.sliderHandle.width
                height: Geometry.sliderHandle.height
                source: "qrc:/app/res/images/curve-tool-handle-grey.svg"
                toolTipText: qsTr("Adjust the mid-tones")
            }
        }
    }

    Component.onCompleted: {
        addTrackElement(rangeSlider.first.handle)
        addTrackElement(midtone.handle)
        addTrackElement(rangeSlider.second.handle)
    }
}
