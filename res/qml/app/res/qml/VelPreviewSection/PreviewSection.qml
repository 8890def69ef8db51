import QtQuick
import app
import velControls
import PreviewZone 1.0
import PreviewZoneMode 1.0
import ZoomLevel 1.0
import VelTypes 1.0

// The large area in the middle of the main view: the image in its compare
// mode, zoomed and panned by wheel, touchpad, shortcuts and double-clicks,
// the rubber band, the navigator, the busy spinner and the drop target. It
// does no image work: the native preview item and the controllers do.
PreviewZone {
    id: root

    property var previewZoneController: PreviewZoneController
    property bool hideLA: false
    readonly property var imageSectionItem: contentLoader.item ? contentLoader.item.imgSection : null
    // The filter's controller: the native item keeps it only when it can
    // also place new adjustments through it.
    readonly property var filterLocalAdjustments: FilterParametersControl.localAdjustmentsController

    clip: true

    localAdjustmentsController: filterLocalAdjustments
    subImageController: SubImageController
    zoomController: ZoomController
    navigatorController: NavigatorController
    imageProvider: PixmapProvider
    vignetteController: typeof VignetteController !== "undefined" ? VignetteController : null
    pointSelectorController: typeof PointSelectorController !== "undefined" ? PointSelectorController : null
    motionBlurDecorationController: typeof MotionBlurDecorationController !== "undefined"
                                    ? MotionBlurDecorationController : null
    multilensDecorationController: typeof MultilensController !== "undefined" ? MultilensController : null
    noiseMeasureController: typeof NoiseMeasureController !== "undefined" ? NoiseMeasureController : null
    buttonComparisonRotateWidth: Geometry.sideBySideViewSeparator.buttonComparisonRotateWidth
    globalEventNotifier: GlobalEventNotifier
    imageContainerUiController: ImageContainer
    keyboardBlocked: TextEditStateContoller.isEditingInProgress
    imageSection: imageSectionItem
    outputImageSection: imageSectionItem ? imageSectionItem.outputImgArea : null

    // Until the image views are made the zoom is worked out from the whole
    // preview, which is the size they take: the first renders then come at
    // the size shown instead of at full resolution.
    function fitBeforeContent() {
        if (!imageSectionItem && zoomController)
            zoomController.recalculate(Qt.size(width, height))
    }
    onWidthChanged: fitBeforeContent()
    onHeightChanged: fitBeforeContent()
    Component.onCompleted: fitBeforeContent()

    function zoomIn() { zoomController.zoomIn(previewZoneController.mode) }
    function zoomOut() { zoomController.zoomOut(previewZoneController.mode) }
    function zoomFit() {
        const mode = previewZoneController.mode
        zoomController.zoomUI(mode === PreviewZoneMode.SIDE_BY_SIDE_VERTICAL ? ZoomLevel.FIT_V_HALF
                              : mode === PreviewZoneMode.SIDE_BY_SIDE_HORIZONTAL ? ZoomLevel.FIT_H_HALF
                              : ZoomLevel.FIT)
    }
    // Zoom first: the cursor is centred with the sizes of the new zoom.
    function zoomOriginal() {
        zoomController.zoomUI(ZoomLevel.ORIGINAL)
        const background = navigatorController.backgroundImageSize
        const cursor = navigatorController.cursorSize
        navigatorController.moveCursorTo(Qt.point((background.width - cursor.width) / 2,
                                                  (background.height - cursor.height) / 2))
    }
    function panAndZoom(pos) { panAndZoomToOriginal(root.mapFromGlobal(pos.x, pos.y)) }

    PreviewBackground {
        anchors.fill: parent
    }

    // Made with the section, not incubated: incubated, the image views came
    // only after both panels had been made, and the first picture waited for
    // them.
    Loader {
        id: contentLoader
        anchors.fill: parent
        sourceComponent: Item {
            id: content
            readonly property alias imgSection: imageSection

            Item {
                id: innerSection
                objectName: "InnerPreviewSection"
                anchors.fill: parent
                clip: true
                z: Constants.lowZLevel

                ImagePreviewSection {
                    id: imageSection
                    objectName: "ImagePreviewSection"
                    anchors.centerIn: parent
                    previewZoneController: root.previewZoneController
                    zoomController: root.zoomController
                    navigatorController: root.navigatorController
                    subImageController: root.subImageController
                    imageProvider: root.imageProvider
                    spacePressed: root.spacePressed
                    previewZoneSize: Qt.size(innerSection.width, innerSection.height)
                    previewZoneItem: innerSection
                    previewZoneHovered: root.hovered
                    hideLA: (!!root.controller && root.controller.hideLA) || root.hideLA

                    onHandlePressedChanged: root.setSplitElementPressed(handlePressed)
                    onDoubleClicked: (globalPosition) => root.panAndZoom(globalPosition)
                    onPreviewZoneSizeChanged: resizeTimer.start()
                    onOutputImageReadyChanged: resizeTimer.settle()

                    // Once per interval during a resize, and once more with
                    // the final size; at once until the zoom has been worked
                    // out from the preview's own size and an output image
                    // shown. A photograph that comes before the view is first
                    // fitted to the screen: the preview's first size is told
                    // at once even when that image is already shown.
                    Timer {
                        id: resizeTimer
                        property bool zoneTold: false
                        function settle() {
                            if (zoneTold && imageSection.outputImageReady)
                                interval = Constants.previewResizeDelay
                        }
                        interval: 0
                        repeat: false
                        onTriggered: {
                            root.zoomController.recalculate(imageSection.previewZoneSize)
                            root.navigatorController.updatePreviewZoneSize()
                            if (imageSection.previewZoneSize.width > 0 && imageSection.previewZoneSize.height > 0) {
                                zoneTold = true
                                settle()
                            }
                        }
                    }
                }
            }

            Loader {
                active: typeof PreviewTooltipController !== "undefined"
                sourceComponent: PreviewTooltip {
                    parent: content
                }
            }

            PanZoomArea {
                visible: selectArea.visible
                onZoom: (x, y, delta) => root.zoom(Qt.point(x, y), delta)
                onPan: (dx, dy) => root.pan(Qt.point(dx, dy))
            }

            MouseSelectionArea {
                id: selectArea
                anchors.fill: parent
                overlayParent: root
                subImageController: root.subImageController
                localAdjustmentsController: root.filterLocalAdjustments
                imageSection: imageSection
                spacePressed: root.spacePressed
                disabled: root.controller !== null
                areaOffset: root.previewZoneController.mode === PreviewZoneMode.SPLIT_HORIZONTAL
                            || root.previewZoneController.mode === PreviewZoneMode.SPLIT_VERTICAL
                            ? Qt.point(0, 0) : Qt.point(imageSection.outputImgArea.x, imageSection.outputImgArea.y)
                // The preview lies in a loader of its own: only a forced focus takes the
                // keyboard from a field elsewhere (a search typed into), so that the keys
                // act on the photograph and its history again.
                onActivated: root.forceActiveFocus(Qt.MouseFocusReason)
                onDoubleClicked: (mouse) => root.panAndZoom(mapToGlobal(mouse.x, mouse.y))
            }

            VelBusyIndicator {
                z: navigator.z + 1
                running: ProgressBarPopupController.visible && !ProgressBarPopupController.modal
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Geometry.imageSelectionWidget.bottomMargin
                anchors.right: rightBottomArea.right
            }

            NavigatorDropArea {
                id: rightTopArea
                anchors.right: parent.right
                anchors.top: parent.top
                navigator: navigator
            }
            NavigatorDropArea {
                anchors.left: parent.left
                anchors.top: parent.top
                navigator: navigator
            }
            NavigatorDropArea {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                navigator: navigator
            }
            NavigatorDropArea {
                id: rightBottomArea
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                navigator: navigator
            }

            Navigator {
                id: navigator
                objectName: "navigatorWidget"
                currentDragAreaOwner: rightTopArea
                navigatorController: root.navigatorController
                imageProvider: root.imageProvider
            }

            // Confirmations along the right half of the bottom edge.
            NotificationBox {
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Geometry.notificationBox.anchorMargin
                anchors.left: parent.left
                anchors.leftMargin: parent.width / 2
                anchors.right: parent.right
                anchors.rightMargin: Geometry.notificationBox.anchorMargin
            }
        }
    }
}
