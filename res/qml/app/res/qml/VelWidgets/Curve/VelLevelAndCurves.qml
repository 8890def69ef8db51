import QtQuick
import QtQuick.Layouts
import app
import velControls
import ui.common 1.0
import CurveQuickItem 1.0
import HistogramQuickItem 1.0

// The tone curve of one channel over the image's histogram, with the black
// point, white point and mid-tone sliders under it and the channel buttons
// above. It holds no curve data: the model keeps it and the controller
// changes it.
ColumnLayout {
    id: root

    property int activeChannel: UICommon.RGB
    property bool visibleButtons: true
    // Only the applications with a levels-and-curves section have the window-wide pair.
    property var lacController: typeof LACController !== "undefined" ? LACController : null
    property var curveModel: typeof LACModel !== "undefined" ? LACModel : null
    property bool lChannel: false
    property var histogramController: null
    property int filterIndex: Constants.wrongValue

    function __curveColor(channel) {
        switch (channel) {
        case UICommon.R:
            return Constants.colorRed40alpha
        case UICommon.G:
            return Constants.colorGreen40alpha
        case UICommon.B:
            return Constants.colorCyan40alpha
        default:
            return Constants.colorLightGrey
        }
    }

    function __showChannel(channel) {
        curve.channel = channel
        midtoneSlider.channel = channel
        histogram.channel = channel
        activeChannel = channel
    }

    objectName: "levelsAndCurvesWidget"
    spacing: 0

    ColorModeButtonsModel {
        id: colorModesButtonsModel
        luminance: root.lChannel
    }

    VelColorModeButtonGroup {
        id: channelButtons
        Layout.topMargin: Geometry.levelAndCurvesWidget.buttonGroupTopMargin
        Layout.alignment: Qt.AlignHCenter
        visible: root.visibleButtons
        model: colorModesButtonsModel
        onClicked: numID => root.__showChannel(numID)
    }

    ColumnLayout {
        objectName: "histogramLayout"
        spacing: 0
        Layout.alignment: Qt.AlignHCenter

        Item {
            id: curveArea
            implicitWidth: Geometry.levelAndCurvesWidget.widgetWidth
            implicitHeight: Geometry.levelAndCurvesWidget.widgetHeight
            z: 1

            SvgImage {
                anchors.centerIn: parent
                width: Geometry.levelAndCurvesWidget.gridWidth
                height: Geometry.levelAndCurvesWidget.gridHeight
                source: "qrc:/app/res/images/curve/curve-grid-background.svg"
            }

            HistogramQuickItem {
                id: histogram
                anchors.centerIn: parent
                width: Geometry.levelAndCurvesWidget.gridWidth
                height: Geometry.levelAndCurvesWidget.gridHeight
                antialiasing: true
                histogramModel: root.histogramController ? root.histogramController.model : null
                channel: UICommon.RGB
                // Each channel's shape replaces what lies under it: one even tint.
                compositionMode: HistogramQuickItem.SOURCE_OVER
                redColor: Constants.colorLightGrey50alpha
                greenColor: Constants.colorLightGrey50alpha
                blueColor: Constants.colorLightGrey50alpha
                luminanceColor: Constants.colorLightGrey50alpha
            }

            CurveQuickItem {
                id: curve
                objectName: "curveWidget"
                anchors.fill: parent
                implicitWidth: curveArea.implicitWidth
                implicitHeight: curveArea.implicitHeight
                lacController: root.lacController
                curveModel: root.curveModel
                curveColor: Constants.colorLightGrey
                handleSize: Geometry.levelAndCurvesWidget.handleWidth
                thickness: Geometry.levelAndCurvesWidget.curveThickness
                filterIndex: root.filterIndex
                handle: Component {
                    VelLevelAndCurvesHandle {}
                }
                onChannelChanged: curveColor = root.__curveColor(curve.channel)
                onMousePressed: DynamicFiltersListController.setActiveFilterIndex(root.filterIndex)
            }
        }

        VelMidtoneSlider {
            id: midtoneSlider
            implicitSliderWidth: curve.width
            lacController: root.lacController
            curveModel: root.curveModel
            filterIndex: root.filterIndex
        }
    }
}
