import QtQuick
import app

// The circle that marks one step of a step slider.
Rectangle {
    width: Geometry.stepSlider.stepSliderCircleWidth
    height: width
    radius: width / 2
    color: Constants.colorEerieBlack
    border.width: Geometry.stepSlider.circleBorderWidth
    border.color: Constants.colorMediumGrey
}
