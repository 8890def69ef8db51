import QtQuick
import QtQuick.Controls.Basic

// A label that elides at the right and shows its whole text in a tool tip
// while hovered and elided, or its own tool-tip text on every hover.
Label {
    id: root

    property alias tooltipText: toolTip.text
    property alias tooltipVisible: toolTip.visible
    property alias enableMouseArea: hover.enabled
    property alias hovered: hover.hovered

    elide: Text.ElideRight
    textFormat: Text.PlainText

    HoverHandler {
        id: hover
        objectName: root.objectName + "TooltipMA"
    }

    VelToolTip {
        id: toolTip
        text: root.text
        font.pixelSize: root.font.pixelSize
        font.family: root.font.family
        textFormat: root.textFormat
        visible: hover.hovered && (root.truncated || text !== root.text)
    }
}
