import QtQuick
import app
import velControls

// A preset's rendering of the open photograph, asked for again only when
// the preset's corrections changed.
VelImage {
    id: root

    required property int presetType
    required property string presetName
    required property int presetIndex
    property alias borderColor: frame.border
    property bool __pending: false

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
            // Set with each request: bound, a new size would ask again for
            // every thumbnail, also those far from view.
            sourceSize = Qt.size(width, height)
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

    onImageSourceChanged: refresh()
    onWidthChanged: if (__pending) refresh()
    onHeightChanged: if (__pending) refresh()

    Rectangle {
        id: frame
        objectName: "thumbnailFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: Geometry.previewSection.borderWidth
        border.color: Constants.colorTransparent
    }
}
