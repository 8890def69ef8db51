import QtQuick
import kestrel2.logic

// A one-pixel separator; its width comes from its anchors.
Rectangle {
    color: Constants.colorBlack
    height: Geometry.kestrelSettings.lineHeight
}
