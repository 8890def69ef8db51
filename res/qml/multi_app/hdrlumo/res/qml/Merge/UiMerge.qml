import QtQuick
import QtQuick.Layouts
import ItemBuildWatch 1.0
import VelTypes 1.0
import app
import multi_app

// The merge page: the merged preview over the filmstrip of the brackets,
// and the merge options at the right. It is made once a series is on its
// way, and then kept: a photograph opened alone never shows it, and making
// it all the same would hold back the first frame and the tone-mapping
// page's panels.
Item {
    id: root

    readonly property var previewSection: content.item ? content.item.preview : null
    property bool progressBarEnabled: true
    // The page has no left panel; the shared panel shortcuts read this.
    property var leftPanel: QtObject {
        property bool panelExpanded: false
    }
    readonly property var rightPanel: content.item ? content.item.rightPanel : null
    readonly property bool wanted: UIController.mode === ApplicationMode.Merging || UIController.mergeAvailable

    objectName: "mergeUI"

    onWantedChanged: if (wanted) content.active = true
    Component.onCompleted: if (wanted) content.active = true

    Loader {
        id: content
        anchors.fill: parent
        active: false
        sourceComponent: page
    }

    Component {
        id: page

        RowLayout {
            readonly property alias preview: preview
            readonly property alias rightPanel: rightPanelLoader.item

            spacing: Constants.zeroSpacing

            ColumnLayout {
                objectName: "PreviewZone"
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                PreviewSection {
                    id: preview
                    objectName: "mergePreview"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    previewZoneController: HdrPreviewZoneController
                    zoomController: HdrZoomController
                    navigatorController: HdrNavigatorController
                    subImageController: HdrSubImageController
                    imageProvider: HdrPixmapProvider
                    hideLA: true
                    zoomEnabled: false

                    Loader {
                        objectName: "chromaticAbberationPreviewLoader"
                        active: MergeParametersControl.chromaticPreviewEnabled
                        asynchronous: true
                        z: Constants.lowZLevel
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: HdrGeometry.chromaticAberrationPreview.bottomMargin
                        sourceComponent: VelChromaticAberrationPreview {}
                    }

                    VelProgressBarPopupLoader {
                        progressBarEnabled: root.progressBarEnabled
                    }
                }

                Filmstrip {
                    id: filmstrip
                    Layout.preferredHeight: HdrGeometry.filmstrip.height
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter
                }

                BottomLine {
                    Layout.fillWidth: true
                    hoveredImageName: filmstrip.hoveredImageName
                }
            }

            Loader {
                id: rightPanelLoader
                objectName: "obj-rightPanel-loader"
                // Laid out by the panel's own width: its strip shows, and a
                // folded panel gives the preview its room; an opened panel's width
                // until it is made, so that the preview keeps its size then.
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
                sourceComponent: RightPanelMerge {
                    previewSection: preview
                    previewZoneController: preview.previewZoneController
                    subImageController: preview.subImageController
                    imageProvider: preview.imageProvider
                }
            }
        }
    }
}
