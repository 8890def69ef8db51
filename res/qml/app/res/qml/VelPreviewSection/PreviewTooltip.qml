import QtQuick
import QtQuick.Controls.Basic
import app

// The dark label near the top of the preview while a decoration handle is
// dragged; it mirrors the preview tooltip controller.
Popup {
    id: root

    readonly property bool controllerExists: typeof PreviewTooltipController !== "undefined"
    property alias text: label.text

    x: Math.round((parent ? parent.width - width : 0) / 2)
    y: Geometry.previewTooltip.topMargin
    height: Geometry.previewTooltip.height
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    visible: controllerExists && PreviewTooltipController.visible

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 1000 }
    }

    background: Rectangle {
        color: Constants.colorBlack
        radius: Geometry.previewTooltip.borderRadius
        border.width: 0
    }

    contentItem: Text {
        id: label
        text: root.controllerExists ? PreviewTooltipController.text : ""
        textFormat: Text.PlainText
        font.pixelSize: Geometry.previewTooltip.fontPixelSize
        color: Constants.colorLightGrey
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        leftPadding: Geometry.previewTooltip.sidePadding
        rightPadding: Geometry.previewTooltip.sidePadding
    }
}
