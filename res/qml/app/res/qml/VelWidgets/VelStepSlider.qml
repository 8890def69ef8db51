import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// A slider over a few discrete steps: one circle per step on a dark line, a
// yellow disc that jumps from circle to circle. Fewer than two steps show
// one circle at the left end with the disc on it.
Slider {
    id: root

    // Circles, both ends included.
    property int steps: Constants.stepSliderDefaultStepCount
    // Kept for the view: the step it handled last.
    property int previousStep: Constants.wrongValue
    property string sliderTooltip: ""
    property bool sliderTooltipEnable: false
    readonly property real __horizontalPadding: 0

    // The distance between the left edges of two neighbouring circles; 0
    // while there is no second circle.
    readonly property real __circleDistance: steps > 1
                                             ? (availableWidth - Geometry.stepSlider.stepSliderCircleWidth)
                                               / (steps - 1) : 0

    leftPadding: __horizontalPadding
    rightPadding: __horizontalPadding
    stepSize: steps > 1 ? 1 / (steps - 1) : 1
    snapMode: Slider.SnapAlways
    focusPolicy: Qt.StrongFocus

    background: Item {
        Rectangle {
            id: horizontalLineBorder
            x: leftCircle.x + leftCircle.width
            width: Math.max(0, rightCircle.x - x)
            anchors.verticalCenter: parent.verticalCenter
            height: Geometry.stepSlider.horizontalLineHeight + Geometry.stepSlider.borderWidth * 2
            color: Constants.colorMediumGrey
            visible: rightCircle.visible
        }

        VelStepSliderCircle {
            id: leftCircle
            objectName: "circle_left"
            x: 0
            anchors.verticalCenter: parent.verticalCenter
        }

        Row {
            x: 0
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: root.__circleDistance
            spacing: root.__circleDistance - Geometry.stepSlider.stepSliderCircleWidth

            Repeater {
                model: Math.max(0, root.steps - 2)

                VelStepSliderCircle {
                    required property int index
                    objectName: "circle_" + index
                }
            }
        }

        VelStepSliderCircle {
            id: rightCircle
            objectName: "circle_right"
            x: parent.width - width
            anchors.verticalCenter: parent.verticalCenter
            visible: root.steps > 1
        }

        Rectangle {
            id: horizontalLine
            x: leftCircle.x + leftCircle.width / 2
            width: Math.max(0, rightCircle.x + rightCircle.width / 2 - x)
            anchors.verticalCenter: parent.verticalCenter
            height: Geometry.stepSlider.horizontalLineHeight
            color: Constants.colorEerieBlack
            visible: rightCircle.visible
        }
    }

    handle: Rectangle {
        id: handleRect

        function getHandleX() {
            const travel = root.steps > 1 ? root.availableWidth - leftCircle.width : 0
            return root.visualPosition * travel + (leftCircle.width - width) / 2
        }

        function getHandleY() {
            return leftCircle.y + leftCircle.height / 2 - height / 2
        }

        objectName: "SliderHandle"
        x: getHandleX()
        y: getHandleY()
        width: Geometry.stepSlider.handleWidth
        height: width
        radius: width / 2
        color: Constants.colorVelYellow
    }

    VelDeferredToolTip {
        id: toolTip
        text: root.sliderTooltip
        shown: root.hovered && root.sliderTooltipEnable
    }

    // A list that releases this row (parameter rows remade under the
    // pointer) first drops the row's bindings, then takes it out of the
    // window and deletes it later: the hover never ends for it, and a tip
    // still waiting for its delay would open with no window to open in.
    Component.onDestruction: toolTip.close()
}
