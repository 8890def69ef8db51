import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// A text button over a stretched image; its state is its look ("main",
// "secondary", "tools", "outline", "grey" or the palette's "selective").
Button {
    id: button

    readonly property string images: "qrc:/kestrel2/logic/res/images/buttons/"

    width: Constants.velButtonDefaultWidth
    height: Constants.velButtonDefaultHeight
    hoverEnabled: true
    state: "main"

    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()

    contentItem: Label {
        id: label
        objectName: "velButtonLabel"
        text: button.text
        font.family: Constants.fontEerieBlack
        font.pixelSize: Constants.fontPixelSize
        color: Constants.colorEerieBlack
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: VelControls.VelBorderImage {
        id: background
        objectName: "vel3-button-backgrount"

        property string normalBackground
        property string hoverBackground
        property string clickBackground

        width: button.width
        height: button.height
        source: button.pressed ? clickBackground : button.hovered ? hoverBackground : normalBackground
        horizontalTileMode: BorderImage.Stretch
        verticalTileMode: BorderImage.Stretch
        border.left: Constants.velButtonRadius
        border.right: Constants.velButtonRadius
        border.top: Constants.velButtonRadius
        border.bottom: Constants.velButtonRadius
    }

    // The three images of a look, named after its family.
    function looks(family) {
        return [images + family + "-default.svg", images + family + "-hover.svg", images + family + "-on-click.svg"]
    }

    states: [
        State {
            name: "main"
            PropertyChanges {
                target: background
                normalBackground: button.looks("background-button-main")[0]
                hoverBackground: button.looks("background-button-main")[1]
                clickBackground: button.looks("background-button-main")[2]
            }
        },
        State {
            name: "secondary"
            PropertyChanges {
                target: background
                normalBackground: button.looks("background-button-secondary")[0]
                hoverBackground: button.looks("background-button-secondary")[1]
                clickBackground: button.looks("background-button-secondary")[2]
            }
        },
        State {
            name: "tools"
            PropertyChanges {
                target: background
                normalBackground: button.looks("background-button-tools")[0]
                hoverBackground: button.looks("background-button-tools")[1]
                clickBackground: button.looks("background-button-tools")[2]
            }
        },
        State {
            name: "outline"
            PropertyChanges {
                target: background
                normalBackground: button.looks("background-button-outline")[0]
                hoverBackground: button.looks("background-button-outline")[1]
                clickBackground: button.looks("background-button-outline")[2]
            }
        },
        State {
            name: "grey"
            PropertyChanges {
                target: background
                normalBackground: button.looks("background-button-grey")[0]
                hoverBackground: button.looks("background-button-grey")[1]
                clickBackground: button.looks("background-button-grey")[2]
            }
        },
        State {
            name: "selective"
            PropertyChanges {
                target: background
                normalBackground: button.looks("background-kestrel-tool-button")[0]
                hoverBackground: button.looks("background-kestrel-tool-button")[1]
                clickBackground: button.looks("background-kestrel-tool-button")[2]
            }
            PropertyChanges {
                target: label
                color: "white"
                horizontalAlignment: Text.AlignLeft
                leftPadding: Geometry.velButton.kestrelLeftMargin
                font.pixelSize: Geometry.velButton.kestrelFont
                font.family: Fonts.defaultFontName
            }
            PropertyChanges { target: button; height: Geometry.velButton.kestrelHeight }
        }
    ]
}
