import QtQuick
import velControls

// A tool tip that is made the first time it is to show, then kept: a panel
// holds hundreds of hover tips and few of them are ever shown. Declared in
// an item, it opens over that item after the usual delay, as a VelToolTip
// declared there would. The holder takes no room: it is never laid out.
Loader {
    id: root

    property string text: ""
    // Whether the tip is to show; it opens after its delay.
    property bool shown: false
    property int textFormat: Text.AutoText
    // When greater than 0, the widest the text may be.
    property real maxWidth: 0
    // 0 and "": the tool tips' own size and font.
    property int fontPixelSize: 0
    property string fontFamily: ""
    // The tip once made, else null.
    readonly property alias toolTip: root.item

    property bool __made: false

    // Closes the tip, and stops its delay, if it is made.
    function close() {
        if (item)
            item.close()
    }

    visible: false
    active: shown || __made

    sourceComponent: VelToolTip {
        parent: root.parent
        text: root.text
        textFormat: root.textFormat
        maxWidth: root.maxWidth
        font.pixelSize: root.fontPixelSize > 0 ? root.fontPixelSize : Constants.defaultToolTipFontSize
        font.family: root.fontFamily !== "" ? root.fontFamily : Constants.defaultFontName
    }
    // Shown only once it is whole, so that it waits for its delay as a tip
    // made up front does.
    onLoaded: {
        __made = true
        item.visible = Qt.binding(() => root.shown)
    }
}
