import QtQuick
import velControls

// The small check box of popups ("Do not show again" and the like): no tool
// tip, half transparent while disabled.
VelCheckBox {
    implicitHeight: Constants.velPopup.checkBoxHeight
    indicatorWidth: Constants.velPopup.checkBoxHeight
    indicatorHeight: Constants.velPopup.checkBoxWidth
    hoverEnabled: false
    opacity: enabled ? 1 : Constants.velPopup.disaledOpacity
}
