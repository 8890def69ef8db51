import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The value slider: scale marks above a dark groove in which a yellow
// highlight runs from startValue to the value (or a scale picture fills the
// groove), and a handle pointing down at the value. The wheel is left to the
// panel beneath.
Slider {
    id: control

    // A picture that fills the whole groove instead of the highlight.
    property string backgroundImage: ""
    property string sliderTooltip: ""
    property bool sliderTooltipEnable: false
    // The value stands for several values that differ.
    property bool valuesDiverges: false
    // Set by the view to show the focused handle.
    property bool inFocus: false
    // The anchor of the highlight, in value units.
    property real startValue: 0

    from: 0
    to: 100
    implicitWidth: Geometry.slider.defaultWidth
    wheelEnabled: false
    focusPolicy: Qt.StrongFocus
    contentItem: Item {}

    // The marks and the groove, centred on the handle's line. The column's
    // height is its own: a background without one that the control finds at
    // y 0 is stretched over the whole control and pinned there, which
    // happens when the groove picture arrives before the handle's and moves
    // the groove up by a few pixels in those rows only.
    background: Column {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.availableWidth
        height: implicitHeight
        spacing: 0

        Item {
            width: parent.width
            height: Geometry.slider.largeScaleHeight

            Repeater {
                id: scaleRepeater

                readonly property int __largeScaleFrequency: (Constants.sliderScalesCount - 1) / 2

                model: Constants.sliderScalesCount

                Rectangle {
                    required property int index

                    x: (parent.width - width) * index / (Constants.sliderScalesCount - 1)
                    anchors.verticalCenter: parent.verticalCenter
                    width: Geometry.slider.scaleWidth
                    height: index % scaleRepeater.__largeScaleFrequency === 0 ? Geometry.slider.largeScaleHeight
                                                                              : Geometry.slider.smallScaleHeight
                    color: Constants.colorMediumGrey
                }
            }
        }

        VelBorderImage {
            id: groove

            width: control.availableWidth
            source: "qrc:/app/res/images/slider-background.svg"
            border.top: Geometry.slider.backgroundBorderWidth
            border.bottom: Geometry.slider.backgroundBorderWidth
            border.left: Geometry.slider.backgroundBorderWidth + Geometry.slider.backgroundRadius
            border.right: Geometry.slider.backgroundBorderWidth + Geometry.slider.backgroundRadius

            VelBorderImage {
                id: sliderSelection

                // The groove position of a value; an empty range maps every
                // value to the left end.
                function mapToWidth(value) {
                    const range = control.to - control.from
                    if (range === 0 || !isFinite(range) || !isFinite(value))
                        return 0
                    return (value - control.from) / range * parent.width
                }

                // Without a picture, the highlight between the value and its anchor.
                readonly property bool __highlight: !control.backgroundImage

                x: __highlight ? mapToWidth(Math.min(control.value, control.startValue)) : 0
                width: __highlight ? mapToWidth(Math.max(control.value, control.startValue)) - x : parent.width
                source: __highlight ? "qrc:/app/res/images/slider-selection.svg" : control.backgroundImage
                border.top: Geometry.slider.backgroundBorderWidth
                border.bottom: Geometry.slider.backgroundBorderWidth
                border.left: Geometry.slider.backgroundBorderWidth + Geometry.slider.backgroundRadius
                border.right: Geometry.slider.backgroundBorderWidth + Geometry.slider.backgroundRadius
            }
        }
    }

    handle: SvgImage {
        objectName: "SliderHandle"
        x: control.leftPadding + control.visualPosition * control.availableWidth - width * 0.5
        y: control.topPadding + (control.availableHeight - height) / 2
        width: Geometry.sliderHandle.width
        height: Geometry.sliderHandle.height
        source: control.valuesDiverges ? "qrc:/app/res/images/slider-handle-dark.svg"
                                       : control.inFocus ? "qrc:/app/res/images/slider-handle-focus.svg"
                                                         : "qrc:/app/res/images/slider-handle.svg"
    }

    VelDeferredToolTip {
        id: toolTip
        text: control.sliderTooltip
        shown: control.hovered && control.sliderTooltipEnable
    }

    // A list that releases this row (parameter rows remade under the
    // pointer) first drops the row's bindings, then takes it out of the
    // window and deletes it later: the hover never ends for it, and a tip
    // still waiting for its delay would open with no window to open in.
    Component.onDestruction: toolTip.close()
}
