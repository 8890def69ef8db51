import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// A pill-shaped text toggle: the filter chips of the categories.
RoundButton {
    id: button

    property alias label: caption.text

    hoverEnabled: enabled
    checkable: true
    opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()

    contentItem: LabelWithTooltip {
        id: caption
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: Constants.colorLightGrey
        font.pixelSize: Geometry.categorySection.fontSize
        leftPadding: Geometry.categorySection.textSideMargin
        rightPadding: Geometry.categorySection.textSideMargin
    }

    background: Rectangle {
        id: backgroundRect
        radius: Geometry.categorySection.buttonRadius
        border.width: Geometry.fmlyButton.borderWidth
        border.color: Constants.colorMediumGrey
        color: Constants.colorEerieBlack
    }

    states: [
        State {
            name: "hovered"
            when: button.hovered && !button.checked && !button.pressed
            PropertyChanges { target: backgroundRect; color: Constants.colorEerieBlack; border.color: Constants.colorWhite }
            PropertyChanges { target: caption; color: Constants.colorWhite }
        },
        State {
            name: "selected"
            when: button.checked && !button.hovered && !button.pressed
            PropertyChanges { target: backgroundRect; color: Constants.colorVelYellow; border.color: Constants.colorTransparent }
            PropertyChanges { target: caption; color: Constants.colorDarkGrey3 }
        },
        State {
            name: "selected&hovered"
            when: button.checked && button.hovered && !button.pressed
            PropertyChanges { target: backgroundRect; color: Constants.colorVelYellow; border.color: Constants.colorWhite }
            PropertyChanges { target: caption; color: Constants.colorWhite }
        },
        State {
            name: "pressed"
            when: button.pressed
            PropertyChanges { target: backgroundRect; color: Constants.colorVelDarkYellow; border.color: Constants.colorWhite }
            PropertyChanges { target: caption; color: Constants.colorWhite }
        }
    ]
}
