import QtQuick
import QtQuick.Layouts
import ItemBuildWatch 1.0
import HostInfo 1.0
import app
import multi_app

// The tone-mapping page: the HDR left panel, the tool bar over the preview
// and its bottom panel, and the tone-mapping panel at the right.
Item {
    id: root

    property var previewSection: preview
    property alias progressBarEnabled: progressLoader.progressBarEnabled
    property alias leftPanel: leftPanelLoader.item
    property alias rightPanel: rightPanelLoader.item
    readonly property Component bottomPanel: Component {
        Item {
            visible: ImageContainer.currentFileName !== ""
            BottomPanel {
                anchors.leftMargin: Geometry.bottomPanel.padding
                anchors.rightMargin: Geometry.bottomPanel.padding
            }
        }
    }
    readonly property Component bottomPanelPhotoshop: Component {
        Item {
            visible: HostAppControl.usePSSmartObjectAvailable
            BottomPanelPhotoshop {
                anchors.leftMargin: Geometry.bottomPanel.padding
                anchors.rightMargin: Geometry.bottomPanel.padding
            }
        }
    }

    signal aboutButtonClicked()

    objectName: "toneMappingUI"

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Loader {
            id: leftPanelLoader
            objectName: "obj-leftPanel-loader"
            // Laid out by the panel's own width: its strip shows, and a
            // folded panel gives the preview its room; an opened panel's width
            // until it is made, so that the preview keeps its size then.
            Layout.preferredWidth: item ? item.implicitWidth : Geometry.leftSideBar.width + Geometry.showPanelSwitchWidth
            Layout.fillHeight: true
            active: true
            asynchronous: true
            // Out of sight, in its place, until it is whole.
            opacity: leftPanelBuild.ready ? 1 : 0
            ItemBuildWatch {
                id: leftPanelBuild
                target: leftPanelLoader
            }
            source: AppConfig.leftPanelURI()
            Connections {
                target: leftPanelLoader.item
                ignoreUnknownSignals: true
                function onAboutButtonClicked() { root.aboutButtonClicked() }
            }
        }

        ColumnLayout {
            objectName: "PreviewZone"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ToolBar {
                Layout.fillWidth: true
                Layout.preferredHeight: Geometry.toolBar.height
                zoomController: preview.zoomController
                previewZoneController: preview.previewZoneController
            }

            PreviewSection {
                id: preview
                property var histogramController: create.histogramController(ProcessingEngine)
                Layout.fillWidth: true
                Layout.fillHeight: true

                VelProgressBarPopupLoader {
                    id: progressLoader
                }
            }

            Loader {
                objectName: "BottomPanel"
                Layout.fillWidth: true
                Layout.preferredHeight: Geometry.bottomPanelHeight
                Layout.leftMargin: Geometry.bottomPanel.padding
                Layout.rightMargin: Geometry.bottomPanel.padding
                sourceComponent: AppConfig.host.type === HostInfo.Photoshop ? root.bottomPanelPhotoshop : root.bottomPanel
            }
        }

        Loader {
            id: rightPanelLoader
            objectName: "obj-rightPanel-loader"
            Layout.preferredWidth: item ? item.implicitWidth : Geometry.rightSideBar.width + Geometry.showPanelSwitchWidth
            Layout.fillHeight: true
            active: true
            asynchronous: true
            // Out of sight, in its place, until it is whole.
            opacity: rightPanelBuild.ready ? 1 : 0
            ItemBuildWatch {
                id: rightPanelBuild
                target: rightPanelLoader
            }
            sourceComponent: RightPanelToneMapping {
                previewSection: preview
                previewZoneController: preview.previewZoneController
                subImageController: preview.subImageController
                imageProvider: preview.imageProvider
                histogramController: preview.histogramController
            }
        }
    }
}
