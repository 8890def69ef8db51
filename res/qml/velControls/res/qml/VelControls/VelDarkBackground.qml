import QtQuick
import velControls

// The dark rounded background of menus and combo-box pop-ups.
Rectangle {
    radius: Constants.velBackground.radius
    color: Constants.colorEerieBlack
    border.width: Constants.velBackground.border.width
    border.color: Constants.colorMediumGrey
}
