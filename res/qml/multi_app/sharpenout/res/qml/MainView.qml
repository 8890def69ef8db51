import QtQuick
import QtQuick.Layouts
import app
import velControls
// Last, as in the window's file: a later import wins a name (the tool bar).
import multi_app

// The output-sharpening main view in its main window (appWindow): the bottom
// panel adds the print size of the image. Loaded by URL, so that its types
// load while the window shows its first frame.
VelUI {
    objectName: "MainUI"
    inkingEnabled: appWindow.inkingEnabled
    toolBar: Component {
        ToolBar {
            zoomController: ZoomController
            previewZoneController: PreviewZoneController
        }
    }
    onOpenImage: appWindow.fileDialog.openImage()
    onToggleMaximizeScreenModeRequested: appWindow.visibility =
        appWindow.visibility === Window.Maximized ? Window.Windowed : Window.Maximized

    bottomPanel: Component {
        Item {
            visible: ImageContainer.currentFileName !== ""
            BottomPanel {
                anchors.leftMargin: Geometry.bottomPanel.padding
                anchors.rightMargin: Geometry.bottomPanel.padding

                Rectangle {
                    objectName: "BottomPanelSeparatorMeasurement"
                    color: Constants.colorMediumGrey
                    Layout.preferredWidth: Geometry.bottomPanel.separatorWidth
                    Layout.preferredHeight: Geometry.bottomPanel.separatorHeight
                    Layout.alignment: Qt.AlignVCenter
                    visible: measurement.text !== ""
                    opacity: measurement.opacity
                }
                LabelWithTooltip {
                    id: measurement
                    objectName: "BottomPanelLabelWithTooltipMeasurement"
                    text: exifController.imageSizeString
                    tooltipText: text
                    opacity: width >= Geometry.bottomPanel.summaryLeastWidth ? 1 : 0
                    color: Constants.colorLightGrey
                    font.pixelSize: Geometry.bottomPanel.fontSize
                    font.family: Fonts.defaultFontName
                    Layout.alignment: Qt.AlignVCenter
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                }
            }
        }
    }
    bottomPanelPhotoshop: Component {
        Item {
            visible: HostAppControl.usePSSmartObjectAvailable
            BottomPanelPhotoshop {
                anchors.leftMargin: Geometry.bottomPanel.padding
                anchors.rightMargin: Geometry.bottomPanel.padding

                LabelWithTooltip {
                    objectName: "BottomPanelPhotoshopMeasurement"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: exifController.imageSizeString
                    tooltipText: text
                    color: Constants.colorLightGrey
                    font.pixelSize: Geometry.bottomPanel.fontSize
                    font.family: Fonts.defaultFontName
                }
            }
        }
    }
}
