import QtQuick
import app

// A corner of the preview that the navigator snaps to when dropped in it.
DropArea {
    property QtObject navigator

    width: navigator ? navigator.width : 0
    height: navigator ? navigator.height : 0
    keys: [Constants.navigatorDragAndDropKey]
    anchors.margins: Geometry.navigator.dropAreaMargin

    onEntered: if (navigator) navigator.currentDragAreaOwner = this
}
