import QtQuick
import app
import velControls

// A preset's rendering of the open photograph, asked for again only when
// the preset's corrections or the thumbnail's size changed.
VelImage {
    id: root

    required property int presetType
    required property string presetName
    required property int presetIndex
    property alias borderColor: frame.border
    // Whether its preset item lies where thumbnails are loaded.
    property bool inLoadingWindow: true
    property bool __pending: false

    // The laid-out size in device pixels.
    function __cellSize() {
        return Qt.size(Math.round(width * Screen.devicePixelRatio), Math.round(height * Screen.devicePixelRatio))
    }

    // A thumbnail in view asks again at its new size; one far from view
    // waits for its next request, which takes the size it then has.
    function __sizeChanged() {
        if (__pending)
            __later(true)
        else if (inLoadingWindow && source != "" && width > 0 && height > 0)
            __later(false)
    }

    // On the next turn of the event loop, when the cell is laid out; the
    // timer goes with the item, so a deleted one asks nothing.
    property bool __refreshLater: false
    function __later(refreshToo) {
        if (refreshToo)
            __refreshLater = true
        later.restart()
    }

    Timer {
        id: later
        interval: 0
        onTriggered: {
            if (root.__refreshLater) {
                root.__refreshLater = false
                root.refresh()
            } else {
                root.__resize()
            }
        }
    }

    function __resize() {
        const size = __cellSize()
        if (size.width > 0 && size.height > 0 && (size.width !== sourceSize.width || size.height !== sourceSize.height))
            sourceSize = size
    }

    // The name is encoded: "#", "?" or "%" in it would otherwise change
    // which preset the address names.
    function refresh() {
        // Unsized, the provider would render the whole photograph.
        if (width <= 0 || height <= 0) {
            __pending = true
            return
        }
        __pending = false
        if (ImageRefreshController.updateCorrection(root, imageSource)) {
            source = ""
            sourceSize = __cellSize()
            source = imageProviderPath + imageSource
        }
    }

    anchors.fill: parent
    verticalAlignment: Image.AlignVCenter
    horizontalAlignment: Image.AlignHCenter
    fillMode: Image.PreserveAspectCrop
    imageProviderPath: "image://asyncImageProviderMap/"
    imageSource: "thumbnail-image_" + presetType + "_" + encodeURIComponent(presetName)
    asynchronous: true
    // Asked once the item is made, at the size it is laid out in: while its
    // cell is being laid out, its size is not yet the cell's.
    onImageSourceChanged: __later(true)
    onWidthChanged: __sizeChanged()
    onHeightChanged: __sizeChanged()

    Rectangle {
        id: frame
        objectName: "thumbnailFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: Geometry.previewSection.borderWidth
        border.color: Constants.colorTransparent
    }
}
