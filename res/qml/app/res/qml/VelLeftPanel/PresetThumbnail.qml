import QtQuick
import app
import velControls

// A preset's rendering of the open photograph at the thumbnail's size,
// asked for again only when the preset's corrections or that size changed.
VelImage {
    id: root

    required property int presetType
    required property string presetName
    required property int presetIndex
    property alias borderColor: frame.border
    // The item lies where thumbnails render: a new size is asked for only there.
    property bool inLoadingWindow: true
    property bool __pending: false
    // The provider renders at the size asked: the laid-out size in whole
    // pixels, which the image turns into device pixels.
    readonly property int __cellWidth: Math.ceil(width)
    readonly property int __cellHeight: Math.ceil(height)

    // The name is encoded: "#", "?" or "%" in it would otherwise change
    // which preset the address names.
    function refresh() {
        // Until the photograph is prepared a render shows nothing; the
        // thumbnails are asked again once it is.
        if (!ImageContainer.imageReady)
            return
        // Unsized, the provider would render the whole photograph.
        if (width <= 0 || height <= 0) {
            __pending = true
            return
        }
        __pending = false
        if (ImageRefreshController.updateCorrection(root, imageSource))
            __ask()
    }

    function __ask() {
        source = ""
        // Set with each request: bound, a new size would ask again for
        // every thumbnail, also those far from view.
        sourceSize = Qt.size(__cellWidth, __cellHeight)
        source = imageProviderPath + imageSource
    }

    // Once the layout has settled: a picture asked for at another size is
    // asked again at this one, where it renders.
    function __followSize() {
        // Called later: a cell the search took away meanwhile has lost the
        // context its names come from.
        if (typeof ImageContainer === "undefined")
            return
        if (__pending) {
            refresh()
            return
        }
        if (!inLoadingWindow || source == "" || !ImageContainer.imageReady || __cellWidth <= 0 || __cellHeight <= 0)
            return
        if (sourceSize.width !== __cellWidth || sourceSize.height !== __cellHeight)
            __ask()
    }

    anchors.fill: parent
    verticalAlignment: Image.AlignVCenter
    horizontalAlignment: Image.AlignHCenter
    fillMode: Image.PreserveAspectCrop
    imageProviderPath: "image://asyncImageProviderMap/"
    imageSource: "thumbnail-image_" + presetType + "_" + encodeURIComponent(presetName)
    asynchronous: true

    onImageSourceChanged: refresh()
    on__CellWidthChanged: Qt.callLater(__followSize)
    on__CellHeightChanged: Qt.callLater(__followSize)
    onInLoadingWindowChanged: if (inLoadingWindow) Qt.callLater(__followSize)

    Rectangle {
        id: frame
        objectName: "thumbnailFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: Geometry.previewSection.borderWidth
        border.color: Constants.colorTransparent
    }
}
