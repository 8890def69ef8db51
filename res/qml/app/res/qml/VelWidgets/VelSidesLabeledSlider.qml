import app
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// A value slider between a label on its left and one on its right.
Item {
    id: root

    property alias leftLabelFontPixelSize: leftLabel.font.pixelSize
    property alias leftLabelTextColor: leftLabel.color
    property alias leftLabelText: leftLabel.text
    property int leftLabelWidth: 0
    property alias sliderFrom: slider.from
    property alias sliderTo: slider.to
    property alias sliderValue: slider.value
    property int sliderWidth: 0
    property alias rightLabelFontPixelSize: rightLabel.font.pixelSize
    property alias rightLabelTextColor: rightLabel.color
    property alias rightLabelText: rightLabel.text
    property int rightLabelWidth: 0
    // What the row needs; counts three spacings, as the views size it by.
    property int contentWidth: Math.floor(layout.spacing * 3 + leftLabel.width + slider.width + rightLabel.width)

    // Every change the user makes; the value is in sliderValue.
    signal sliderMoved

    RowLayout {
        id: layout

        Label {
            id: leftLabel
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: root.leftLabelWidth
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            color: Constants.colorLightGrey
        }

        VelSlider {
            id: slider
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: root.sliderWidth
            onMoved: root.sliderMoved()
        }

        Label {
            id: rightLabel
            Layout.preferredWidth: root.rightLabelWidth
            Layout.alignment: Qt.AlignVCenter
            textFormat: Text.PlainText
            color: Constants.colorLightGrey
        }
    }
}
