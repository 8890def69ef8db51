import QtQuick
import QtQuick.Controls.Basic
import app as App

// An icon-only button: the icon tinted by state over one of four background
// pictures (initial, hovered, selected, pressed). Sizes and colours are the
// application module's.
Button {
    id: button

    property url iconPath
    property real displayIconSize: App.Geometry.rndButton.imageSize
    property string backgroundImageInitial: ""
    property string backgroundImageHovered: ""
    property string backgroundImageSelected: ""
    property string backgroundImagePressed: ""

    implicitWidth: App.Geometry.fmlyButton.width
    implicitHeight: App.Geometry.fmlyButton.height
    hoverEnabled: true
    display: AbstractButton.IconOnly
    padding: 0
    icon.source: iconPath
    icon.width: Math.floor(displayIconSize)
    icon.height: Math.floor(displayIconSize)
    icon.color: App.Constants.colorLightGrey

    background: SvgImage {
        id: picture
        source: button.backgroundImageInitial
    }

    states: [
        State {
            name: "hovered"
            when: button.backgroundImageHovered !== "" && button.hovered && !button.checked && !button.pressed
                  && button.enabled
            PropertyChanges {
                picture.source: button.backgroundImageHovered
                button.icon.color: App.Constants.colorWhite
            }
        },
        State {
            name: "selected"
            when: button.backgroundImageSelected !== "" && button.checked && !button.hovered && !button.pressed
                  && button.enabled
            PropertyChanges {
                picture.source: button.backgroundImageSelected
                button.icon.color: App.Constants.colorVelYellow
            }
        },
        State {
            name: "selected&hovered"
            when: button.backgroundImageHovered !== "" && button.checked && button.hovered && !button.pressed
                  && button.enabled
            PropertyChanges {
                picture.source: button.backgroundImageHovered
                button.icon.color: App.Constants.colorVelYellow
            }
        },
        State {
            name: "pressed"
            when: button.backgroundImagePressed !== "" && button.pressed && !button.hovered && button.enabled
            PropertyChanges {
                picture.source: button.backgroundImagePressed
                button.icon.color: App.Constants.colorVelYellow
            }
        },
        State {
            name: "pressed&hovered"
            when: button.backgroundImageSelected !== "" && button.checked && button.pressed && button.hovered
                  && button.enabled
            PropertyChanges {
                picture.source: button.backgroundImageSelected
                button.icon.color: App.Constants.colorVelYellow
            }
        },
        State {
            name: "diabled"
            when: button.backgroundImagePressed !== "" && !button.enabled
            PropertyChanges {
                picture.source: button.backgroundImagePressed
                button.icon.color: App.Constants.colorDisabledFamilyButton
            }
        }
    ]
}
