import app
import QtQuick
import velControls

// An SVG image with a tool tip while the pointer rests on it.
SvgImage {
    id: root

    property string toolTipText: ""
    property bool showToolTip: true
    property alias tooltipMaxWidth: tooltip.maxWidth

    HoverHandler {
        id: hoverHandler
    }

    VelToolTip {
        id: tooltip
        text: root.toolTipText
        textFormat: Text.PlainText
        visible: root.showToolTip && hoverHandler.hovered
    }
}
