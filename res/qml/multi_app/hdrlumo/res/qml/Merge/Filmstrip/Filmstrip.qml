import QtQuick
import app
import multi_app

// The bracketed images along the bottom of the merge page, in the model's
// order, each with its exposure value and its warnings. A click picks the
// reference of ghost reduction; the chevrons scroll one image at a time.
// The strip and the thumbnail provider share the image kept in the middle,
// which the provider serves first.
Rectangle {
    id: root

    property string hoveredImageName: ""

    color: Constants.colorBlack
    height: HdrGeometry.filmstrip.height

    ListView {
        id: list

        readonly property real __halfCell: HdrGeometry.filmstrip.areaWidth / 2
        // The input images model's role "inputIndex".
        readonly property int __inputIndexRole: Qt.UserRole + 4

        function gotoIndex(idx) {
            scrollAnimation.stop()
            const start = contentX
            positionViewAtIndex(idx, ListView.Center)
            let target = contentX
            if (target < __halfCell && target < start)
                target = originX
            else if (contentWidth - target - width < __halfCell && target > start)
                target = contentWidth - width + originX
            contentX = start
            scrollAnimation.from = start
            scrollAnimation.to = target
            scrollAnimation.start()
        }
        function __centreIndex(y) {
            return indexAt(contentX + width / 2, y)
        }
        function scrollToLeft() {
            mergeInputImageThumbnailProvider.middleVisibleIndex = __centreIndex(0) - 1
        }
        function scrollToRight() {
            mergeInputImageThumbnailProvider.middleVisibleIndex = __centreIndex(0) + 1
        }
        // Back to the middle image unless the strip stands at one of its ends.
        function centrateToMiddleVisibleIndex() {
            if (contentX > 0 && contentX < contentWidth - width)
                gotoIndex(mergeInputImageThumbnailProvider.middleVisibleIndex)
        }

        objectName: "filmstrip"
        anchors.centerIn: parent
        height: root.height
        width: Math.min(contentWidth, root.width)
        orientation: ListView.Horizontal
        clip: true
        spacing: HdrGeometry.filmstrip.spacing
        maximumFlickVelocity: HdrGeometry.filmstrip.maximumFlickVelocity
        interactive: width !== contentWidth
        boundsBehavior: Flickable.StopAtBounds
        model: MergeParametersModelInputImages

        onWidthChanged: if (interactive) gotoIndex(mergeInputImageThumbnailProvider.middleVisibleIndex)
        onInteractiveChanged: if (!interactive) {
            scrollAnimation.stop()
            contentX = 0
        }
        onContentXChanged: {
            if (!dragging && !flicking)
                return
            const margin = Math.ceil(width / HdrGeometry.filmstrip.areaWidth / 2 - 1)
            const idx = __centreIndex(height / 2)
            if (idx !== -1 && idx >= margin && idx < count - margin)
                mergeInputImageThumbnailProvider.middleVisibleIndex = idx
        }
        onDraggingChanged: if (!dragging) centrateToMiddleVisibleIndex()
        onFlickingChanged: if (!flicking) centrateToMiddleVisibleIndex()
        // A new series: its middle image is kept in the centre and becomes
        // the reference of ghost reduction.
        onCountChanged: {
            if (count <= 1)
                return
            const middle = Math.trunc((count - 1) / 2)
            mergeInputImageThumbnailProvider.middleVisibleIndex = middle
            // As the middle row's setAsAntiGhostingReference(), whose delegate may not be made yet.
            const inputIndex = model.data(model.index(middle, 0), __inputIndexRole)
            MergeParametersControl.setValue(0, inputIndex, MergeParametersModelReferenceExposureIndex.modelName())
        }

        Connections {
            target: MergeParametersModelInputImages
            function onModelReset() { mergeInputImageThumbnailProvider.reset() }
        }
        Connections {
            target: mergeInputImageThumbnailProvider
            enabled: list.interactive && !list.dragging && !list.flicking
            function onMiddleVisibleIndexChanged() { list.gotoIndex(mergeInputImageThumbnailProvider.middleVisibleIndex) }
        }

        NumberAnimation {
            id: scrollAnimation
            target: list
            property: "contentX"
            duration: HdrConstants.moveAnimationDuration
        }

        delegate: Rectangle {
            id: frame

            required property int index
            required property int inputIndex
            required property string name
            required property var warnings
            required property string exposureValue
            required property string spinboxEV

            function setAsAntiGhostingReference() {
                MergeParametersControl.setValue(0, inputIndex, MergeParametersModelReferenceExposureIndex.modelName())
            }

            width: HdrGeometry.filmstrip.areaFrameWidth
            height: HdrGeometry.filmstrip.height
            color: Constants.colorMediumGrey

            Rectangle {
                objectName: "thumbnail" + frame.index
                width: HdrGeometry.filmstrip.areaWidth
                height: parent.height
                anchors.centerIn: parent
                color: Constants.colorBlack

                InputImageThiumbnailButton {
                    id: thumbnail
                    objectName: "thumbnailButton" + frame.index
                    anchors.top: parent.top
                    anchors.topMargin: HdrGeometry.filmstrip.imageTopMargin
                    anchors.horizontalCenter: parent.horizontalCenter
                    antiGhostingEnabled: MergeParametersModelAntiGhostingStrength.correctionEnabled
                    isAntiGhostingReference: frame.inputIndex === antiGhostingReference.index

                    Connections {
                        target: thumbnail
                        enabled: MergeParametersModelAntiGhostingStrength.correctionEnabled
                        function onClicked() { frame.setAsAntiGhostingReference() }
                    }

                    states: State {
                        name: "filmstripHighlight"
                        when: thumbnail.hovered
                        PropertyChanges {
                            target: root
                            hoveredImageName: frame.name
                        }
                    }
                }
            }

            Row {
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter

                SvgImageWithTooltip {
                    objectName: "warningSign"
                    anchors.verticalCenter: parent.verticalCenter
                    width: HdrGeometry.mergeWarningList.iconWidth
                    height: HdrGeometry.mergeWarningList.iconWidth
                    source: "qrc:/multi_app/res/images/thumbnail-warning-icon.svg"
                    visible: frame.warnings.length > 0
                    tooltipMaxWidth: HdrGeometry.filmstrip.warningTooltipMaxWidth
                    toolTipText: frame.warnings.length === 1 ? frame.warnings[0]
                                                              : " • " + frame.warnings.join("\n • ")
                }
                EvValueField {
                    objectName: "evValueField"
                    isEvEditable: MergeParametersModelInputImages.evEditable
                }
            }
        }
    }

    MoveButton {
        objectName: "moveToLeftButton"
        anchors.left: parent.left
        icon.source: "qrc:/multi_app/res/images/chevron-left.svg"
        visible: !list.atXBeginning
        onClicked: list.scrollToLeft()
    }

    MoveButton {
        objectName: "moveToRightButton"
        anchors.right: parent.right
        icon.source: "qrc:/multi_app/res/images/chevron-right.svg"
        visible: !list.atXEnd
        onClicked: list.scrollToRight()
    }

    Repeater {
        id: antiGhostingReference
        property int index: 0
        visible: false
        model: MergeParametersModelReferenceExposureIndex
        delegate: Item {
            required property var currentValue
            visible: false
            Binding {
                target: antiGhostingReference
                property: "index"
                value: Math.round(currentValue)
            }
        }
    }
}
