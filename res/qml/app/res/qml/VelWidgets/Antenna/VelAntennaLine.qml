import QtQuick
import app
import velControls

// A striped line piece of an antenna, horizontal or vertical.
SvgImage {
    property bool isVertical: false
    property real length: Geometry.antenna.defaultLineLength
    property real thickness: Geometry.controlPointSlider.height

    width: isVertical ? thickness : length
    height: isVertical ? length : thickness
    source: isVertical ? "qrc:/app/res/images/controlpoint/SliderVerticalLine.svg"
                       : "qrc:/app/res/images/controlpoint/SliderHorizontalLine.svg"
    // Unfiltered, so that the stripes stay sharp.
    smooth: false
}
