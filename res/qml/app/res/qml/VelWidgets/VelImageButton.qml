import QtQuick
import QtQuick.Controls.Basic
import app

// A text button over a picture that the view can hide (the selected tab).
Button {
    id: control

    property alias imageSource: image.source
    property alias imageVisible: image.visible

    implicitHeight: Geometry.localAdjustmentsManager.addControlPointButtonHeight

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font.pixelSize: Geometry.localAdjustmentsManager.listElemNamePixelSize
        font.family: Fonts.defaultFontName
        color: Constants.colorWhite
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        leftPadding: Geometry.defaultCheckboxTextPadding
        rightPadding: Geometry.defaultCheckboxTextPadding
    }

    background: Image {
        id: image
        asynchronous: true
    }
}
