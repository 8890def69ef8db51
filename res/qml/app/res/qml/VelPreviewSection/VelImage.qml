import QtQuick

// A picture served by an image provider, never kept in the pixmap cache.
// Bound to a provider URL it shows each new URL as it comes; loaded by id
// it takes the id in imageSource and shows it on refresh().
Image {
    objectName: "VelImage"

    property string imageSource: ""
    property string imageProviderPath: "image://imageProviderMap/"

    asynchronous: true
    cache: false

    // Through the empty URL, so that an unchanged id loads again.
    function refresh() {
        source = ""
        source = imageProviderPath + imageSource
    }
}
