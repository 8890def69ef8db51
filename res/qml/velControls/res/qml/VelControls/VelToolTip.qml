import QtQuick
import QtQuick.Controls.Basic
import velControls

// The tool tip of the whole interface. Its text item is named after the
// last word of the text, so that automation finds it ("PresetTooltipText").
ToolTip {
    id: root

    // When greater than 0, the widest the text may be; applied once, at creation.
    property real maxWidth: 0
    property alias label: content
    property alias textFormat: content.textFormat

    delay: Constants.toolTipVisibleDelay_ms
    font.pixelSize: Constants.defaultToolTipFontSize
    font.family: Constants.defaultFontName

    contentItem: Text {
        id: content
        objectName: root.text.split(" ").pop() + "TooltipText"
        text: root.text
        font: root.font
        wrapMode: Text.WordWrap
    }

    Component.onCompleted: {
        if (maxWidth > 0)
            contentWidth = Math.min(maxWidth, content.implicitWidth)
    }
}
