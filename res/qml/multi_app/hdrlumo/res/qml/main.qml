import QtQuick
import velControls

// The HDR application's main window: the rendered preview, centred in the
// preview zone, whose size the zoom fits the image to, and the popups of
// the application over it.
Window {
    id: window
    objectName: "ApplicationWindow"
    title: AppConfig.appDisplayName
    width: 1280
    height: 800
    minimumWidth: 800
    minimumHeight: 600
    color: "#1e1e1e"
    visible: true

    // The main window as the views inside it reach it.
    readonly property Window appWindow: window
    // Set once the preview image is on screen, for timing the start-up.
    property bool previewShown: false

    onFrameSwapped: {
        if (!previewShown && preview.status === Image.Ready) {
            previewShown = true
            console.info("First preview frame shown")
        }
    }

    Item {
        id: imageSection
        objectName: "ImagePreviewSection"
        anchors.fill: parent

        property size previewZoneSize: Qt.size(width, height)

        onPreviewZoneSizeChanged: ZoomController.recalculate(previewZoneSize)
        Component.onCompleted: ZoomController.recalculate(previewZoneSize)

        Image {
            id: preview
            objectName: "ImagePreviewOutput"
            anchors.centerIn: parent
            // The provider composes in device pixels.
            width: sourceSize.width / Screen.devicePixelRatio
            height: sourceSize.height / Screen.devicePixelRatio
            source: PixmapProvider.output
            cache: false
            asynchronous: false
        }
    }

    // Held back while the splash screen shows.
    VelPopupWindow {
        maximumHeight: window.height / 2
        transientParent: window.visible ? window : null
        visible: !SplashController.isSplashScreenVisible
    }
}
