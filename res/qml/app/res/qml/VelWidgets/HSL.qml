import QtQuick
import QtQuick.Layouts
import app
import velControls
import ElementExtractor 1.0

// One hue/saturation/lightness correction: the channel strip (the first is
// the master channel), the picker's radius, and the hue range and sliders of
// the selected channel. The channel model and the controller hold every
// value and record the steps.
ColumnLayout {
    id: root

    property alias model: strip.model
    property alias controller: radiusSlider.controller
    readonly property alias colorPickerActive: radiusSlider.active

    // Whole degrees, halves towards positive infinity.
    function __degrees(value) {
        return Math.floor(value + 0.5)
    }

    spacing: 0

    ListView {
        id: strip

        objectName: "hslChannels"
        Layout.fillWidth: true
        Layout.leftMargin: Geometry.hsl.leftMargin
        Layout.alignment: Qt.AlignHCenter
        implicitHeight: Geometry.hsl.widgetHeight
        orientation: ListView.Horizontal
        interactive: false
        spacing: Geometry.hsl.spacing
        currentIndex: model ? model.currentIndex : 0

        delegate: Item {
            id: channelButton

            required property int index
            required property var buttonColor
            required property bool defaultStateRole

            objectName: "hslChannel" + index
            width: Geometry.hsl.buttonSize
            height: strip.height

            Rectangle {
                id: square
                width: Geometry.hsl.buttonSize
                height: Geometry.hsl.buttonSize
                radius: Geometry.hsl.buttonRadius
                color: channelButton.buttonColor !== undefined ? channelButton.buttonColor : Constants.colorTransparent
                border.width: Geometry.hsl.indicatorSpacing
                border.color: channelButton.ListView.isCurrentItem ? Constants.colorWhite : Constants.colorMediumGrey

                Loader {
                    anchors.fill: parent
                    anchors.margins: Geometry.hsl.indicatorSpacing
                    active: channelButton.index === 0
                    sourceComponent: SvgImage {
                        // The artwork's own rounded corners keep it within the
                        // square's frame.
                        source: "qrc:/app/res/images/hsl-main-channel-background.svg"
                    }
                }
            }

            Rectangle {
                objectName: "hslChangedDot" + channelButton.index
                width: Geometry.hsl.indicatorSize
                height: Geometry.hsl.indicatorSize
                radius: width / 2
                color: Constants.colorWhite
                anchors.horizontalCenter: square.horizontalCenter
                anchors.top: square.bottom
                anchors.topMargin: Geometry.hsl.indicatorSpacing
                visible: !channelButton.defaultStateRole
            }

            MouseArea {
                anchors.fill: square
                hoverEnabled: true
                onClicked: root.model.currentIndex = channelButton.index
                onDoubleClicked: if (root.controller) root.controller.reset(channelButton.index)
            }
        }
    }

    ColorPickerSlider {
        id: radiusSlider
        Layout.fillWidth: true
        radius: root.model ? root.model.radius : 0
        minRadius: root.model ? root.model.minRadius : 0
        maxRadius: root.model ? root.model.maxRadius : 0
        tooltipText: qsTr("HSL color picker")
        onChangeRadius: value => root.model.radius = value
    }

    Repeater {
        model: ElementExtractor {
            model: root.model
            index: strip.currentIndex
        }

        delegate: ColumnLayout {
            id: channelBlock

            required property var minValue
            required property var maxValue
            required property var inStart
            required property var inEnd
            required property var outStart
            required property var outEnd
            required property var sModel

            Layout.fillWidth: true
            spacing: 0

            VelDoubleRangeSliders {
                objectName: "hslRange"
                Layout.alignment: Qt.AlignHCenter
                visible: strip.currentIndex !== 0
                from: channelBlock.minValue !== undefined ? channelBlock.minValue : 0
                to: channelBlock.maxValue !== undefined ? channelBlock.maxValue : 0
                first: channelBlock.inStart !== undefined ? channelBlock.inStart : 0
                second: channelBlock.inEnd !== undefined ? channelBlock.inEnd : 0
                third: channelBlock.outStart !== undefined ? channelBlock.outStart : 0
                fourth: channelBlock.outEnd !== undefined ? channelBlock.outEnd : 0
                onChangeSliderValue: (a, b, c, d) => root.controller.setChannelBounds(
                                         strip.currentIndex, root.__degrees(a), root.__degrees(b),
                                         root.__degrees(c), root.__degrees(d))
                onStoreHistoryCommand: root.controller.applyPendingHistoryCommand()
            }

            VelSlidersList {
                objectName: "hslSlidersWidget"
                Layout.fillWidth: true
                slidersModel: channelBlock.sModel
                sliderToolTipText: qsTr("HSL %1")
                onChangeSliderValue: (index, name, value) => root.controller.setValue(index, value, strip.currentIndex)
                onStoreHistoryCommand: root.controller.applyPendingHistoryCommand()
            }
        }
    }
}
