import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic

// A label that cuts its text at the right and offers the whole text as a
// tool tip after a second of hover, only when the text was cut.
Label {
    id: label
    property alias containsMouse: hoverArea.containsMouse
    property alias tooltipVisible: tip.visible
    property alias enableMouseArea: hoverArea.enabled

    elide: Text.ElideRight
    clip: true

    MouseArea {
        id: hoverArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    ToolTip {
        id: tip
        objectName: "labelToolTip"
        delay: Constants.onHoverTimeoutForPopup
        visible: hoverArea.enabled && hoverArea.containsMouse && label.truncated
        contentItem: Text {
            text: label.text
            wrapMode: Text.WordWrap
            font.pixelSize: label.font.pixelSize
            font.family: label.font.family
        }
    }
}
