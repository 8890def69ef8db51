import QtQuick
import QtQuick.Controls.Basic
import velControls

// A button that is only a picture, one per state, and shrinks while pressed.
Button {
    id: button

    property string defaultIconPath: ""
    property string hoveredIconPath: defaultIconPath
    property string disabledIconPath: defaultIconPath
    property string tooltipText: ""

    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()

    // At once, about the centre: no animation.
    onPressed: scale = Constants.velButtonScalePressedValue
    onReleased: scale = Constants.velButtonScaleReleasedValue

    background: SvgImage {
        id: picture
        source: button.defaultIconPath
    }

    VelDeferredToolTip {
        text: button.tooltipText
        shown: button.hovered && button.tooltipText !== ""
    }

    states: [
        State {
            name: "normal"
            when: !button.hovered && button.enabled
            PropertyChanges { picture.source: button.defaultIconPath }
        },
        State {
            name: "hovered"
            when: button.hovered && button.enabled
            PropertyChanges { picture.source: button.hoveredIconPath }
        },
        State {
            name: "disabled"
            when: !button.enabled
            PropertyChanges { picture.source: button.disabledIconPath }
        }
    ]
}
