import QtQuick
import app
import velControls

// A JPEG quality from 0 to 100 % on the value slider, with its percentage
// beside it; every move is announced, the owner stores it.
Row {
    id: root

    property int value: 0

    signal valueEdited(int value)

    spacing: Geometry.defaultSpacing

    VelSlider {
        id: slider
        objectName: "Slider"
        width: Geometry.labeledItem.labelWidth
        height: Geometry.labeledItem.labelHeight
        from: 0
        to: 100
        stepSize: Constants.sliderStepSizeForPercentValue
        value: root.value
        onValueChanged: {
            const percent = Math.round(value)
            if (percent !== root.value)
                root.valueEdited(percent)
        }
    }

    Text {
        objectName: "sliderPercentLabel"
        height: slider.height
        text: Math.round(slider.value) + "%"
        verticalAlignment: Text.AlignVCenter
        color: Constants.colorWhite
        font.family: Fonts.defaultFontName
        font.pixelSize: Geometry.labeledItem.labelFontSize
    }
}
