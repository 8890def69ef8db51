import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// A square icon button of a thumbnail's strip, with its tool tip.
Button {
    id: root

    property alias source: icon.source
    property alias toolTipText: icon.toolTipText

    implicitWidth: Geometry.previewSection.thumbnailPopupElementsSize
    implicitHeight: Geometry.previewSection.thumbnailPopupElementsSize
    hoverEnabled: true

    background: SvgImageWithTooltip {
        id: icon
        width: root.width
        height: root.height
        showToolTip: root.hovered
    }
}
