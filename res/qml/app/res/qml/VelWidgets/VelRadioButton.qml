import QtQuick 2.13
import QtQuick.Controls.Basic
import app
import velControls

// A radio button with the product's round indicator, a white caption and a
// tool tip that repeats it.
RadioButton {
    id: root

    property string value: ""

    text: qsTr(value)
    hoverEnabled: true
    spacing: Geometry.radioButton.internalSpacing
    font.pixelSize: Geometry.radioButton.textPixelSize
    font.family: Fonts.defaultFontName
    topPadding: Geometry.radioButton.topPadding
    leftPadding: Geometry.radioButton.leftPadding
    rightPadding: Geometry.radioButton.rightPadding

    indicator: SvgImage {
        id: indicator
        height: Geometry.radioButton.iconSize
        width: height
        x: root.leftPadding
        y: root.height / 2 - height / 2
        source: root.checked ? "qrc:/app/res/images/radio-button-checked.svg"
                             : "qrc:/app/res/images/radio-button-unchecked.svg"
    }

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: Constants.colorWhite
        verticalAlignment: Text.AlignVCenter
        leftPadding: indicator.width + root.spacing
    }

    VelDeferredToolTip {
        text: root.text
        textFormat: Text.PlainText
        fontPixelSize: root.font.pixelSize
        fontFamily: root.font.family
        shown: root.hovered
    }
}
