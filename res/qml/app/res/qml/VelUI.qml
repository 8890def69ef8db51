import QtQuick
import app
import VelTypes 1.0
import ZoomLevel 1.0
import PreviewZoneMode 1.0
import HostInfo 1.0
import ItemBuildWatch 1.0

// The main view: the two side panels around the preview column (tool bar,
// preview, bottom panel). The regions are components an application may
// replace; the panels come by URL from the application's configuration.
FocusScope {
    id: root
    objectName: "MainUI"
    focus: true

    signal openImage()
    signal toggleMaximizeScreenModeRequested()
    signal aboutButtonClicked()

    property bool inkingEnabled: true
    property Component bottomPanel: defaultBottomPanel
    property Component bottomPanelPhotoshop: defaultBottomPanelPhotoshop
    // The tool bar over the preview; none until the application gives one.
    property Component toolBar: null
    // The preview region.
    property Component previewSection: defaultPreviewSection
    property string leftPanelSource: AppConfig.leftPanelURI()
    property string rightPanelSource: AppConfig.rightPanelURI()
    property Component content: defaultContent
    readonly property alias contentItem: contentLoader.item

    onAboutButtonClicked: SplashController.showSplashScreen()

    readonly property var previewSectionItem: contentItem ? contentItem.previewSection : null
    function zoomIn() { if (previewSectionItem) previewSectionItem.zoomIn() }
    function zoomOut() { if (previewSectionItem) previewSectionItem.zoomOut() }
    function zoomFit() { if (previewSectionItem) previewSectionItem.zoomFit() }
    function zoomOriginal() { if (previewSectionItem) previewSectionItem.zoomOriginal() }

    function setExpanded(panel, expanded) {
        if (panel && panel.panelExpanded !== undefined)
            panel.panelExpanded = expanded
    }
    function isExpanded(panel) {
        return panel !== null && panel !== undefined && panel.panelExpanded === true
    }

    Shortcut {
        sequence: Shortcuts.toggleLeftPanel.sequence
        enabled: !TextEditStateContoller.isEditingInProgress
        onActivated: {
            const panel = root.contentItem ? root.contentItem.leftPanel : null
            root.setExpanded(panel, !root.isExpanded(panel))
        }
    }
    Shortcut {
        sequence: Shortcuts.togglePanels.sequence
        enabled: !TextEditStateContoller.isEditingInProgress
        onActivated: {
            const left = root.contentItem ? root.contentItem.leftPanel : null
            const right = root.contentItem ? root.contentItem.rightPanel : null
            const expand = !root.isExpanded(left) && !root.isExpanded(right)
            root.setExpanded(left, expand)
            root.setExpanded(right, expand)
        }
    }
    Shortcut { sequences: [StandardKey.ZoomIn, "Ctrl+="]; onActivated: root.zoomIn() }
    Shortcut { sequences: [StandardKey.ZoomOut]; onActivated: root.zoomOut() }
    Shortcut { sequence: "Ctrl+0"; onActivated: root.zoomFit() }
    Shortcut { sequence: "Ctrl+1"; onActivated: root.zoomOriginal() }

    // Held P shows the input image; the mode in use comes back on release.
    property int modeBeforeCompare: -1
    // The compare sequence is one letter, whose key code is its capital's.
    function isCompareKey(event) {
        return event.key === String(Shortcuts.compareWithOriginal.sequence).charCodeAt(0)
    }
    Keys.onPressed: (event) => {
        if (TextEditStateContoller.isEditingInProgress)
            return
        // While the noise-measuring rectangles show, Delete and Backspace
        // remove the selected ones.
        if ((event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace)
                && typeof NoiseMeasureController !== "undefined" && NoiseMeasureController.noiseRectanglesVisible) {
            NoiseMeasureController.removeSelectedNoiseRects()
            event.accepted = true
            return
        }
        // Backspace removes the last dot of a polygon being drawn, else the
        // selected local adjustments (after the user confirms).
        if (event.key === Qt.Key_Backspace) {
            const adjustments = FilterParametersControl.localAdjustmentsController
            if (adjustments)
                adjustments.processBackspaceEvent()
            event.accepted = true
            return
        }
        if (root.isCompareKey(event) && !event.isAutoRepeat && modeBeforeCompare < 0) {
            modeBeforeCompare = PreviewZoneController.mode
            PreviewZoneController.mode = PreviewZoneMode.INPUT
            event.accepted = true
        }
    }
    Keys.onReleased: (event) => {
        if (root.isCompareKey(event) && !event.isAutoRepeat && modeBeforeCompare >= 0) {
            PreviewZoneController.mode = modeBeforeCompare
            modeBeforeCompare = -1
            event.accepted = true
        }
    }

    Loader {
        id: contentLoader
        anchors.fill: parent
        sourceComponent: root.content
    }

    Component {
        id: defaultContent

        Item {
            readonly property var leftPanel: leftPanelLoader.item
            readonly property var rightPanel: rightPanelLoader.item
            readonly property var previewSection: previewLoader.item

            Loader {
                id: leftPanelLoader
                objectName: "obj-leftPanel-loader"
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                asynchronous: true
                source: root.leftPanelSource
                // Out of sight, in its place, until it is whole.
                opacity: leftPanelBuild.ready ? 1 : 0
                ItemBuildWatch {
                    id: leftPanelBuild
                    target: leftPanelLoader
                }
                // The panel's own width, so that its strip shows and a folded
                // panel gives the preview its room. Until it is made, and for a
                // panel that gives no width of its own, the width an opened panel
                // takes, so that the preview is not laid out (and rendered) anew
                // when the panel arrives.
                width: item && item.implicitWidth > 0 ? item.implicitWidth
                       : root.leftPanelSource !== "" && status !== Loader.Error
                         ? Geometry.leftSideBar.width + Geometry.showPanelSwitchWidth : 0
                onStatusChanged: if (status === Loader.Error)
                                     console.warn("The left panel did not load:", root.leftPanelSource)
                Connections {
                    target: leftPanelLoader.item
                    ignoreUnknownSignals: true
                    function onAboutButtonClicked() { root.aboutButtonClicked() }
                }
            }

            Item {
                id: rightPanelHost
                objectName: "rightPanelHost"
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                // Sized after the panel once it is made, so that its show/hide strip
                // and its collapsing take room; until then the width an opened
                // panel takes, strip included.
                width: rightPanelLoader.item ? implicitWidth
                       : root.rightPanelSource !== "" && rightPanelLoader.status !== Loader.Error
                         ? Geometry.rightSideBar.width + Geometry.showPanelSwitchWidth : 0
                implicitWidth: rightPanelLoader.item ? rightPanelLoader.item.implicitWidth : 0

                Loader {
                    id: rightPanelLoader
                    objectName: "rightPanelLoader"
                    anchors.fill: parent
                    asynchronous: true
                    // Out of sight, in its place, until it is whole.
                    opacity: rightPanelBuild.ready ? 1 : 0
                    ItemBuildWatch {
                        id: rightPanelBuild
                        target: rightPanelLoader
                    }
                    onStatusChanged: if (status === Loader.Error)
                                         console.warn("The right panel did not load:", root.rightPanelSource)
                    onLoaded: item.height = Qt.binding(() => rightPanelHost.height)
                }
                function load() {
                    if (root.rightPanelSource === "" || !previewLoader.item) {
                        rightPanelLoader.source = ""
                        return
                    }
                    const preview = previewLoader.item
                    rightPanelLoader.setSource(root.rightPanelSource, {
                        "previewZoneController": preview.previewZoneController,
                        "subImageController": preview.subImageController,
                        "imageProvider": preview.imageProvider,
                        "luminanceController": LuminanceController,
                        "histogramController": preview.histogramController,
                        "previewSection": preview
                    })
                }
                Connections {
                    target: root
                    function onRightPanelSourceChanged() { rightPanelHost.load() }
                }
            }

            Column {
                id: previewColumn
                anchors {
                    left: leftPanelLoader.right; right: rightPanelHost.left
                    top: parent.top; bottom: parent.bottom
                }

                Loader {
                    id: toolBarLoader
                    objectName: "toolBarLoader"
                    width: parent.width
                    height: item ? Geometry.toolBar.height : 0
                    sourceComponent: root.toolBar
                }
                Loader {
                    id: previewLoader
                    objectName: "previewSectionLoader"
                    width: parent.width
                    height: previewColumn.height - toolBarLoader.height - bottomPanelLoader.height
                    sourceComponent: root.previewSection
                    onLoaded: {
                        if (item.enabledElemsDuringComplexDecorationCreation !== undefined)
                            item.enabledElemsDuringComplexDecorationCreation = [toolBarLoader]
                        rightPanelHost.load()
                    }
                }
                Loader {
                    id: bottomPanelLoader
                    objectName: "BottomPanel"
                    asynchronous: true
                    width: parent.width
                    // Its room from the start: the strip comes after the preview
                    // and would otherwise make it lay out and render again.
                    height: sourceComponent ? Geometry.bottomPanelHeight : 0
                    sourceComponent: AppConfig.host.type === HostInfo.Photoshop ? root.bottomPanelPhotoshop
                                                                                 : root.bottomPanel
                }
            }

            // The files navigator over the preview's bottom centre, while several files are open.
            Loader {
                objectName: "imagesNavigatorLoader"
                anchors.horizontalCenter: previewColumn.horizontalCenter
                y: previewLoader.y + previewLoader.height - height - Geometry.imageSelectionWidget.bottomMargin
                z: Constants.lowZLevel
                asynchronous: true
                active: FilesNavigator.filesCount > 1
                source: "qrc:/app/res/qml/VelWidgets/VelImageSelectionWidget.qml"
            }

            // The progress box, centred over the preview.
            Item {
                x: previewColumn.x
                y: previewLoader.y
                width: previewLoader.width
                height: previewLoader.height
                VelProgressBarPopupLoader {}
            }
        }
    }

    Component {
        id: defaultBottomPanel
        Item {
            visible: ImageContainer.currentFileName !== ""
            BottomPanel {
                anchors.leftMargin: Geometry.bottomPanel.padding
                anchors.rightMargin: Geometry.bottomPanel.padding
            }
        }
    }
    Component {
        id: defaultBottomPanelPhotoshop
        Item {
            visible: HostAppControl.usePSSmartObjectAvailable
            BottomPanelPhotoshop {
                anchors.leftMargin: Geometry.bottomPanel.padding
                anchors.rightMargin: Geometry.bottomPanel.padding
            }
        }
    }

    Component {
        id: defaultPreviewSection

        PreviewSection {
            property var luminanceController: LuminanceController
            property var histogramController: create.histogramController(ProcessingEngine)
        }
    }
}
