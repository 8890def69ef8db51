import QtQuick
import QtQuick.Layouts
import app
import velControls
import ui.common 1.0
import InstantHelpID 1.0
import HistogramQuickItem 1.0

// The image's histogram in the right panel: the channel is chosen with the
// buttons below it or by clicking into it (left for the next, right for the
// previous), and the corner buttons switch the clipping warnings of the
// preview, whose state the clipping controller keeps for every view.
ColumnLayout {
    id: root

    // Set by the panel's scrolling area while the view is on screen.
    property bool displayed: false
    property bool showClips: true
    property var histogramDefaultChannel: UICommon.RGB
    property var histogramController: null
    // Shown with no histogram yet: the engine measures one once the view is
    // on screen, and the window is not finished until it is drawn.
    readonly property bool loading: displayed && !!histogramController && !histogramController.measured

    readonly property var __channelCycle: [UICommon.RGB, UICommon.R, UICommon.G, UICommon.B, UICommon.L]

    function __cycleChannel(step) {
        const count = __channelCycle.length
        const at = __channelCycle.indexOf(histogram.channel)
        const next = __channelCycle[((at < 0 ? 0 : at) + step + count) % count]
        histogram.channel = next
        channelButtons.changeChannel(next)
    }

    objectName: "histogramWidget"
    spacing: Constants.zeroSpacing

    ColorModeButtonsModel {
        id: colorModesButtonsModel
        luminance: true
    }

    Item {
        Layout.preferredWidth: Geometry.histogramWidget.widgetWidth
        Layout.preferredHeight: Geometry.histogramWidget.widgetHeight
        Layout.fillWidth: true

        SvgImage {
            anchors.fill: parent
            source: "qrc:/app/res/images/histogram/histogram-grid-background.svg"
        }

        HistogramQuickItem {
            id: histogram

            anchors.fill: parent
            histogramModel: root.histogramController ? root.histogramController.model : null
            channel: root.histogramDefaultChannel
            // The channels add up where they overlap.
            compositionMode: HistogramQuickItem.SRC_PLUS_DEST
            redColor: Constants.colorHistogramRed
            greenColor: Constants.colorHistogramGreen
            blueColor: Constants.colorHistogramBlue
            luminanceColor: Constants.colorHistogramLuminance

            MouseArea {
                objectName: "histogramMouseArea"
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouse => root.__cycleChannel(mouse.button === Qt.RightButton ? -1 : 1)
            }

            InstantHelpHover {
                anchors.fill: parent
                hoverId: InstantHelpID.HistogramDisplay
            }

            VelHistogramCheckButton {
                objectName: "shadowsButton"
                anchors.top: parent.top
                anchors.left: parent.left
                visible: root.showClips
                checked: ClippingColorsController.showShadows
                toolTipText: qsTr("Show/hide clipped shadows")
                onToggled: {
                    ClippingColorsController.showShadows = checked
                    checked = Qt.binding(() => ClippingColorsController.showShadows)
                }
                onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.HistogramShadow
                                                                            : InstantHelpID.Invalid
            }

            VelHistogramCheckButton {
                objectName: "highlightsButton"
                anchors.top: parent.top
                anchors.right: parent.right
                visible: root.showClips
                checked: ClippingColorsController.showHighlights
                toolTipText: qsTr("Show/hide clipped highlights")
                onToggled: {
                    ClippingColorsController.showHighlights = checked
                    checked = Qt.binding(() => ClippingColorsController.showHighlights)
                }
                onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.HistogramHighlight
                                                                            : InstantHelpID.Invalid
            }
        }
    }

    // Always shown, unlike other help areas: it holds the buttons.
    InstantHelpHover {
        visible: true
        hoverId: InstantHelpID.HistogramDisplay
        implicitWidth: channelButtons.implicitWidth
        implicitHeight: channelButtons.implicitHeight
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Geometry.histogramWidget.bottomButtonsMargin
        Layout.bottomMargin: Geometry.histogramWidget.bottomButtonsMargin

        VelColorModeButtonGroup {
            id: channelButtons
            anchors.fill: parent
            defaultChannel: root.histogramDefaultChannel
            model: colorModesButtonsModel
            onClicked: numID => histogram.channel = numID
        }
    }
}
