import app
import QtQuick
import velControls

// An SVG image with a tool tip while the pointer rests on it.
SvgImage {
    id: root

    property string toolTipText: ""
    property bool showToolTip: true
    property real tooltipMaxWidth: 0

    HoverHandler {
        id: hoverHandler
    }

    VelDeferredToolTip {
        text: root.toolTipText
        textFormat: Text.PlainText
        maxWidth: root.tooltipMaxWidth
        shown: root.showToolTip && hoverHandler.hovered
    }
}
