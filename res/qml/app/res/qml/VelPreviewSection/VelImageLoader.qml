import QtQuick
import QtQuick.Window

// One preview image, the input or the output, drawn one image pixel per
// device pixel: the loader takes the picture's size in device-independent
// pixels. The picture loads synchronously from a new URL each time, so the
// old one stays on screen until the new one replaces it in the same frame.
Loader {
    id: loader

    property int horizontalAlignment: Image.AlignHCenter
    property int verticalAlignment: Image.AlignVCenter
    // Kept while the loader is inactive; a picture without width leaves it.
    property size sourceSize
    property bool isInput: false
    property var imageProvider

    asynchronous: true
    width: sourceSize.width
    height: sourceSize.height

    sourceComponent: VelImage {
        fillMode: Image.PreserveAspectCrop
        asynchronous: false
        horizontalAlignment: loader.horizontalAlignment
        verticalAlignment: loader.verticalAlignment
        source: !loader.imageProvider ? "" : loader.isInput ? loader.imageProvider.input : loader.imageProvider.output
        function takeSize() {
            if (sourceSize.width > 0)
                loader.sourceSize = Qt.size(sourceSize.width / Screen.devicePixelRatio,
                                            sourceSize.height / Screen.devicePixelRatio)
        }
        onSourceSizeChanged: takeSize()
        Component.onCompleted: takeSize()
    }
}
