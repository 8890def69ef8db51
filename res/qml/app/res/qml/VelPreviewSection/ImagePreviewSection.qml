import QtQuick
import app
import multi_app
import PreviewZoneMode 1.0

// Lays out the input and the output image for the compare mode: one of
// them alone, split by a movable line, or side by side. It scales nothing:
// the images come at display resolution and it takes their size, except
// side by side, where it fills the preview.
Item {
    id: root

    readonly property alias handlePressed: splitSeparator.handlePressed
    property var navigatorController
    property var previewZoneController
    property alias zoomController: sideBySideSeparator.zoomController
    property var subImageController
    property var imageProvider
    property size imageSize
    property bool spacePressed: false
    // Read by the native preview item under this name.
    property size previewZoneSize
    property Item previewZoneItem
    property bool previewZoneHovered: false
    property alias outputImgArea: outputImage
    property bool hideLA: false
    property bool inputImageReady: false
    property bool outputImageReady: false

    signal doubleClicked(point globalPosition)

    readonly property bool hasInput: !!imageProvider && imageProvider.input !== ""
    readonly property bool hasOutput: !!imageProvider && imageProvider.output !== ""
    readonly property int mode: previewZoneController ? previewZoneController.mode : -1
    readonly property bool splitMode: state === "splitHorizontal" || state === "splitVertical"
    readonly property bool sideBySideReady: ImageContainer.imageLoaded && inputImageReady && outputImageReady

    width: imageSize.width
    height: imageSize.height

    Connections {
        target: PreviewZoneController
        function onInputImageUpdated() { root.inputImageReady = true }
        function onOutputImageUpdated() { root.outputImageReady = true }
        function onModeChanged() {
            root.inputImageReady = false
            root.outputImageReady = false
        }
    }

    VelImageLoader {
        id: inputImage
        objectName: "ImagePreviewInputSection"
        imageProvider: root.imageProvider
        isInput: true
        clip: true

        MouseArea {
            anchors.fill: parent
            preventStealing: true
            enabled: root.splitMode
            onDoubleClicked: (mouse) => root.doubleClicked(mapToGlobal(mouse.x, mouse.y))
        }
    }

    OutputImageLoader {
        id: outputImage
        imagePreviewSection: root
        splitSeparatorPressed: splitSeparator.handlePressed
        previewZoneHovered: root.previewZoneHovered

        SplitViewSeparator {
            id: splitSeparator
            previewZoneController: root.previewZoneController
            z: Constants.highZLevel
            visible: false
        }
    }

    SideBySideViewSeparator {
        id: sideBySideSeparator
        objectName: "sideBySideSeparator"
        previewZoneController: root.previewZoneController
        visibleAreaSize: root.previewZoneSize
    }

    // Positions rather than anchors, so that leaving a state restores the
    // loaders' own sizes.
    states: [
        State {
            name: "empty"
            when: !root.hasInput && !root.hasOutput
            PropertyChanges {
                inputImage.active: false
                outputImage.active: false
                outputImage.visible: false
                splitSeparator.visible: false
                sideBySideSeparator.visible: false
            }
        },
        State {
            name: "input"
            when: root.hasInput && root.mode === PreviewZoneMode.INPUT
            PropertyChanges {
                inputImage.active: true
                inputImage.width: root.width
                inputImage.height: root.height
                outputImage.visible: false
                root.imageSize: inputImage.sourceSize
                splitSeparator.visible: false
                sideBySideSeparator.visible: false
            }
        },
        State {
            name: "output"
            when: (root.hasInput || root.hasOutput) && root.mode === PreviewZoneMode.OUTPUT
            PropertyChanges {
                inputImage.active: false
                outputImage.visible: true
                outputImage.width: root.width
                outputImage.height: root.height
                root.imageSize: outputImage.sourceSize
                splitSeparator.visible: false
                sideBySideSeparator.visible: false
            }
        },
        State {
            name: "splitHorizontal"
            when: root.hasInput && root.mode === PreviewZoneMode.SPLIT_HORIZONTAL
                  && splitSeparator.state === "horizontal"
            ParentChange { target: inputImage; parent: outputImage; x: 0; y: 0 }
            PropertyChanges {
                inputImage.active: true
                inputImage.z: Constants.initialZLevel
                inputImage.width: outputImage.width
                inputImage.height: splitSeparator.y
                inputImage.verticalAlignment: Image.AlignTop
                inputImage.horizontalAlignment: Image.AlignHCenter
                outputImage.width: root.width
                outputImage.height: root.height
                outputImage.verticalAlignment: Image.AlignTop
                outputImage.horizontalAlignment: Image.AlignHCenter
                root.imageSize: outputImage.sourceSize
                splitSeparator.visible: true
                sideBySideSeparator.visible: false
            }
        },
        State {
            name: "splitVertical"
            when: root.hasInput && root.mode === PreviewZoneMode.SPLIT_VERTICAL
                  && splitSeparator.state === "vertical"
            ParentChange { target: inputImage; parent: outputImage; x: 0; y: 0 }
            PropertyChanges {
                inputImage.active: true
                inputImage.z: Constants.initialZLevel
                inputImage.width: splitSeparator.x
                inputImage.height: outputImage.height
                inputImage.horizontalAlignment: Image.AlignLeft
                inputImage.verticalAlignment: Image.AlignVCenter
                outputImage.width: root.width
                outputImage.height: root.height
                outputImage.horizontalAlignment: Image.AlignLeft
                outputImage.verticalAlignment: Image.AlignVCenter
                root.imageSize: outputImage.sourceSize
                splitSeparator.visible: true
                sideBySideSeparator.visible: false
            }
        },
        // Side by side the section takes the preview's size, so that it
        // fills it; each image is centred on a quarter line and cropped to
        // half the section around its centre.
        State {
            name: "sideBySideHorizontal"
            when: root.sideBySideReady && PreviewZoneController.mode === PreviewZoneMode.SIDE_BY_SIDE_HORIZONTAL
            PropertyChanges {
                root.imageSize: root.previewZoneSize
                inputImage.active: true
                inputImage.width: Math.min(inputImage.sourceSize.width, root.width / 2)
                inputImage.height: inputImage.sourceSize.height
                inputImage.x: (root.width - inputImage.width) / 2 - root.previewZoneItem.width / 4
                inputImage.y: (root.height - inputImage.height) / 2
                outputImage.visible: true
                outputImage.centerOffset: Qt.point(root.previewZoneItem.width / 4, 0)
                outputImage.width: Math.min(outputImage.sourceSize.width, root.width / 2)
                outputImage.height: outputImage.sourceSize.height
                outputImage.x: (root.width - outputImage.width) / 2 + root.previewZoneItem.width / 4
                outputImage.y: (root.height - outputImage.height) / 2
                splitSeparator.visible: false
                sideBySideSeparator.visible: true
                sideBySideSeparator.state: "vertical"
                sideBySideSeparator.x: root.width / 2
            }
        },
        State {
            name: "sideBySideVertical"
            when: root.sideBySideReady && PreviewZoneController.mode === PreviewZoneMode.SIDE_BY_SIDE_VERTICAL
            PropertyChanges {
                root.imageSize: root.previewZoneSize
                inputImage.active: true
                inputImage.width: inputImage.sourceSize.width
                inputImage.height: Math.min(inputImage.sourceSize.height, root.height / 2)
                inputImage.x: (root.width - inputImage.width) / 2
                inputImage.y: (root.height - inputImage.height) / 2 - root.previewZoneItem.height / 4
                outputImage.visible: true
                outputImage.centerOffset: Qt.point(0, root.previewZoneItem.height / 4)
                outputImage.width: outputImage.sourceSize.width
                outputImage.height: Math.min(outputImage.sourceSize.height, root.height / 2)
                outputImage.x: (root.width - outputImage.width) / 2
                outputImage.y: (root.height - outputImage.height) / 2 + root.previewZoneItem.height / 4
                splitSeparator.visible: false
                sideBySideSeparator.visible: true
                sideBySideSeparator.state: "horizontal"
                sideBySideSeparator.y: root.height / 2
            }
        }
    ]
}
