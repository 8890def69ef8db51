import QtQuick
import QtQml
import QtQuick.Layouts
import app
import velControls
import VelZuradezudi 1.0

// The frame every application's right panel derives from: Quick Export,
// "Switch to" and the expand-all box on top, the pinnable loupe, histogram
// and mode sections, then what the derived panel declares, all in one
// scrolled area, and the bottom button bar.
VelPanel {
    id: root

    property var previewZoneController
    property var subImageController
    property var imageProvider
    property var histogramController
    property var luminanceController
    property var previewSection
    property bool loupeCompareMode: true
    property var additionalItemsToCollapse: []
    default property alias extendedContent: contentColumn.data
    property alias buttons: buttonsLoader.sourceComponent
    property alias expandAllCheckBox: expandAllCheckBox
    property alias contentScrollView: contentScrollView
    property alias histogramComponent: histogramLoader.sourceComponent
    property alias pinHeader: pinnableSpace
    property bool switchToAppAvailable: HostAppControl.switchToAppAvailable
    property bool switchToAppVisible: HostAppControl.switchToAppVisible
    property alias uMaskLoaderActive: uMaskLoader.active

    readonly property var __localAdjustments: FilterParametersControl.localAdjustmentsController

    objectName: "VelPanelRight"
    position: Qt.RightToolBarArea
    enabled: !(__localAdjustments && __localAdjustments.geometries
               && __localAdjustments.geometries.controlPolygon
               && __localAdjustments.geometries.controlPolygon.incompletePolygonPresent)

    // An adjustment the person adds, also from the photograph (a copy made
    // there by an Alt-press), grows the panel's list: the panel then brings
    // the new row into view as after a press on it. One carried over from
    // the other kind is not the person's doing.
    Connections {
        target: root.__localAdjustments
        function onLocalAdjustmentAdded(id, isConverted) {
            if (!isConverted)
                contentScrollView.personPressed = true
        }
    }

    // The focused item stays in view while the content moves it: sections
    // still being made (a local-adjustments manager is made asynchronously,
    // late on a busy machine) grow above it during the slide to it or after.
    // The view is aimed again whenever the item or one of its parents in the
    // content is placed anew, so the last aim sees the finished layout.
    // Following ends once the person presses or drags the view, or another
    // item takes the focus.
    property var __followedItems: []

    function __follow(focused) {
        const chain = []
        for (let link = focused; link; link = link.parent) {
            if (link === contentScrollView.contentItem) {
                __followedItems = chain
                return
            }
            chain.push(link)
        }
        __followedItems = []
    }

    Connections {
        target: RightPanelFocusController
        function onFocusedItemChanged() {
            root.__follow(RightPanelFocusController.focusedItem)
            Utils.scrollFlickableToItem(contentScrollView, RightPanelFocusController.focusedItem)
        }
    }
    Instantiator {
        model: root.__followedItems
        delegate: Connections {
            required property var modelData
            required property int index
            target: modelData
            function onYChanged() {
                Utils.scrollFlickableToItem(contentScrollView, RightPanelFocusController.focusedItem)
            }
            function onHeightChanged() {
                if (index === 0)
                    Utils.scrollFlickableToItem(contentScrollView, RightPanelFocusController.focusedItem)
            }
        }
    }
    Connections {
        target: root.__followedItems.length > 0 ? contentScrollView : null
        function onMovingChanged() {
            if (contentScrollView.moving)
                root.__followedItems = []
        }
    }
    Connections {
        target: root.__followedItems.length > 0 && typeof GlobalEventNotifier !== "undefined"
                ? GlobalEventNotifier : null
        function onMousePressDetected() {
            root.__followedItems = []
        }
    }

    ColumnLayout {
        id: parentContentScrollView
        objectName: "parentContentScrollView"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: root.margin
        width: Geometry.rightSideBar.width
        spacing: Constants.zeroSpacing

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Geometry.rightSideBar.logoHeight
            // The buttons' own margins part them: with spacing, or a margin
            // right of the expand-all box, the row is wider than the column
            // and pushes the box out of it.
            spacing: Constants.zeroSpacing

            QuickExportButton {
                objectName: "quickExportButton"
                Layout.leftMargin: Geometry.quickExportButton.leftMargin
                enabled: ImageContainer.imageLoaded && !ProgressBarPopupController.visible
                // The edit is kept among the last edits once its export has started.
                onClicked: {
                    QuickExportController.exportImage()
                    LastEditController.saveLastEdit()
                }
            }

            SwitchToApp {
                objectName: "switchToAppButton"
                Layout.preferredHeight: Geometry.switchToApp.buttonHeight
                model: AppsModel
                enabled: root.switchToAppAvailable
                visible: root.switchToAppVisible
            }

            Item {
                Layout.fillWidth: true
            }

            VelExpandAllCheckBox {
                id: expandAllCheckBox
                objectName: "expandAllCheckBox"
                Layout.leftMargin: Geometry.expandAllCheckBox.leftMargin
                itemsToCollapse: [loupeAccordion].concat(root.additionalItemsToCollapse)
            }
        }

        VelHorizontalLine {
            Layout.fillWidth: true
        }

        ColumnLayout {
            id: pinnedSpace
            objectName: "pinnedSpace"
            Layout.fillWidth: true
            // The pinned group's parts would widen it past the column otherwise.
            Layout.maximumWidth: parentContentScrollView.width
            spacing: Constants.zeroSpacing
            visible: pinnableSpace.isPinned
        }

        VelRightPanelFlickable {
            id: contentScrollView
            Layout.fillWidth: true
            Layout.maximumWidth: parentContentScrollView.width
            Layout.fillHeight: true
            histogramController: root.histogramController

            ColumnLayout {
                id: contentColumn
                width: contentScrollView.contentWidth
                spacing: Constants.zeroSpacing

                PinnableLoupeAndHistogramSpace {
                    id: pinnableSpace
                    pinnedParent: pinnedSpace
                    headerText: histogramLoader.sourceComponent ? qsTr("Loupe and Histogram") : qsTr("Loupe")
                    onIsPinnedChanged: Qt.callLater(contentScrollView.checkForObjectsOnTheScreen)

                    VelRightPanelAccordion {
                        id: loupeAccordion
                        objectName: "loupeAccordion"
                        Layout.fillWidth: true
                        scrollView: pinnableSpace.isPinned ? null : contentScrollView
                        switcher: VelPanelSectionSwitch {
                            objectName: "loupeSwitch"
                            text: qsTr("Loupe")
                        }
                        delegate: Item {
                            width: loupeAccordion.width
                            implicitHeight: Geometry.rightSideBar.itemHeight

                            SubImage {
                                id: loupe
                                readonly property bool isAlwaysDisplayed: pinnableSpace.isPinned && visible
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.leftMargin: Geometry.rightSideBar.itemMarginLeft
                                anchors.rightMargin: Geometry.rightSideBar.itemMarginRight
                                height: parent.height
                                isAnimationRunning: root.isAnimationRunning
                                previewZoneController: root.previewZoneController
                                subImageController: root.subImageController
                                imageProvider: root.imageProvider
                                compareMode: root.loupeCompareMode
                                Component.onCompleted: {
                                    contentScrollView.trackIsObjDisplayedArr.push(loupe)
                                    contentScrollView.loupeItem = loupe
                                    contentScrollView.checkForObjectsOnTheScreen()
                                }
                            }
                        }
                    }

                    Loader {
                        id: histogramLoader
                        objectName: "histogramLoader"
                        Layout.fillWidth: true
                        sourceComponent: defaultHistogram
                    }

                    Loader {
                        id: uMaskLoader
                        objectName: "uMaskLoader"
                        Layout.fillWidth: true
                        visible: active
                        active: Settings.uMaskController.currentValue || FilterParametersControl.forceShowUMask
                        sourceComponent: VelRightPanelAccordion {
                            id: uMaskAccordion
                            objectName: "uMaskAccordion"
                            width: uMaskLoader.width
                            scrollView: pinnableSpace.isPinned ? null : contentScrollView
                            switcher: VelPanelSectionSwitch {
                                objectName: "uMaskSwitch"
                                text: qsTr("Mode section")
                            }
                            delegate: UMaskSwitcher {
                                id: uMaskWidget
                                objectName: "uMaskWidget"
                                width: uMaskAccordion.width
                                onVisibleChanged: contentScrollView.trackIsObjDisplayedArrChanged()
                                Component.onCompleted: {
                                    contentScrollView.trackIsObjDisplayedArr.push(uMaskWidget)
                                    contentScrollView.modeItem = uMaskWidget
                                    contentScrollView.checkForObjectsOnTheScreen()
                                }
                                Component.onDestruction: {
                                    const tracked = contentScrollView.trackIsObjDisplayedArr
                                    const at = tracked.indexOf(uMaskWidget)
                                    if (at >= 0)
                                        tracked.splice(at, 1)
                                    if (contentScrollView.modeItem === uMaskWidget)
                                        contentScrollView.modeItem = null
                                    contentScrollView.trackIsObjDisplayedArrChanged()
                                }
                            }
                            Component.onCompleted: {
                                expandAllCheckBox.itemsToCollapse.push(uMaskAccordion)
                                expandAllCheckBox.itemsToCollapseChanged()
                                expandAllCheckBox.updateCurrentState()
                            }
                            Component.onDestruction: {
                                const items = expandAllCheckBox.itemsToCollapse
                                const at = items.indexOf(uMaskAccordion)
                                if (at >= 0) {
                                    items.splice(at, 1)
                                    expandAllCheckBox.itemsToCollapseChanged()
                                }
                            }
                        }
                    }
                }
            }
        }

        // A panel without buttons (null) has no row for them.
        Loader {
            id: buttonsLoader
            Layout.fillWidth: true
            Layout.preferredHeight: Geometry.rightSideBar.saveButtonFrameHeight
            visible: sourceComponent !== null
            sourceComponent: SavePresetSection {}
        }
    }

    Component {
        id: defaultHistogram

        VelRightPanelAccordion {
            id: histogramAccordion
            objectName: "histogramAccordion"
            visible: root.histogramController !== null && root.histogramController !== undefined
            scrollView: pinnableSpace.isPinned ? null : contentScrollView
            switcher: VelPanelSectionSwitch {
                objectName: "histogramSwitch"
                text: qsTr("Histogram")
            }
            delegate: Item {
                width: histogramAccordion.width
                implicitHeight: histogram.implicitHeight

                VelHistogram {
                    id: histogram
                    readonly property bool isAlwaysDisplayed: pinnableSpace.isPinned && visible
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: Geometry.histogramWidget.leftMargin
                    anchors.rightMargin: Geometry.histogramWidget.rightMargin
                    histogramController: root.histogramController
                    onVisibleChanged: contentScrollView.trackIsObjDisplayedArrChanged()
                    Component.onCompleted: {
                        contentScrollView.trackIsObjDisplayedArr.push(histogram)
                        contentScrollView.checkForObjectsOnTheScreen()
                    }
                }
            }
            Component.onCompleted: {
                expandAllCheckBox.itemsToCollapse.push(histogramAccordion)
                expandAllCheckBox.itemsToCollapseChanged()
            }
        }
    }
}
