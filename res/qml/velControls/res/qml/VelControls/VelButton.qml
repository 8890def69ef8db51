import QtQuick
import QtQuick.Controls.Basic
import velControls

// The text button of the whole interface, an optional icon before the text.
// Its style is its state; the resizable styles size themselves to the text,
// whose full width (with 9 px either side) maxRequredWidth tells layouts.
Button {
    id: button

    property int fontSize: Constants.fontPixelSize
    property int maxRequredWidth: 0
    property alias iconTextSpacing: row.spacing
    property alias tooltipText: label.tooltipText

    readonly property string images: "qrc:/velControls/res/images/buttons/"

    function backgrounds(family) {
        return {
            normal: images + "background-" + family + "-default.svg",
            hover: images + "background-" + family + "-hover.svg",
            click: images + "background-" + family + "-on-click.svg"
        }
    }

    width: Constants.velButton.defaultWidth
    height: Constants.velButton.defaultHeight
    state: "main"

    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()

    // A click takes the keyboard from whatever had it, a text being edited included.
    onClicked: forceActiveFocus()

    contentItem: Item {
        id: content
        implicitWidth: row.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 0

            SvgImage {
                id: iconImage
                anchors.verticalCenter: parent.verticalCenter
                visible: source != ""
                source: button.icon.source
                height: button.icon.height > 0 ? button.icon.height : background.height
                fillMode: Image.PreserveAspectFit
            }

            LabelWithTooltip {
                id: label
                objectName: "MergeSettingsButton"
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: button.fontSize
                font.family: Constants.defaultFontName
                color: Constants.colorEerieBlack
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter

                Component.onCompleted: button.maxRequredWidth = Qt.binding(
                    () => label.implicitWidth + 2 * Constants.velButtonSelective.leftMargin)
            }
        }
    }

    background: VelBorderImage {
        id: background
        objectName: "vel4-button-background"

        property string normalBackground
        property string hoverBackground
        property string clickBackground

        anchors.fill: parent
        source: button.pressed || button.checked ? clickBackground
                                                 : button.hovered ? hoverBackground : normalBackground
        horizontalTileMode: BorderImage.Stretch
        verticalTileMode: BorderImage.Stretch
        border.left: Math.min(Constants.velButton.radius, width / 2 * 0.10)
        border.right: border.left
        border.top: Math.min(Constants.velButton.radius, height / 2 * 0.10)
        border.bottom: border.top
    }

    states: [
        State {
            name: "main"
            PropertyChanges {
                background.normalBackground: button.backgrounds("button-main").normal
                background.hoverBackground: button.backgrounds("button-main").hover
                background.clickBackground: button.backgrounds("button-main").click
            }
        },
        State {
            name: "main-disabled"
            PropertyChanges {
                background.normalBackground: button.images + "background-button-main-disabled.svg"
                background.hoverBackground: button.images + "background-button-main-disabled.svg"
                background.clickBackground: button.images + "background-button-main-disabled.svg"
            }
        },
        State {
            name: "main-resizable"
            PropertyChanges {
                background.normalBackground: button.backgrounds("button-main").normal
                background.hoverBackground: button.backgrounds("button-main").hover
                background.clickBackground: button.backgrounds("button-main").click
                content.implicitWidth: button.width
                label.width: button.width - Constants.velButtonSelective.leftMargin
                button.implicitWidth: button.maxRequredWidth
            }
        },
        State {
            name: "secondary-resizable"
            PropertyChanges {
                background.normalBackground: button.backgrounds("button-secondary").normal
                background.hoverBackground: button.backgrounds("button-secondary").hover
                background.clickBackground: button.backgrounds("button-secondary").click
                content.width: content.implicitWidth
                content.height: content.implicitHeight
                button.width: button.implicitWidth
            }
        },
        State {
            name: "secondary"
            PropertyChanges {
                background.normalBackground: button.backgrounds("button-secondary").normal
                background.hoverBackground: button.backgrounds("button-secondary").hover
                background.clickBackground: button.backgrounds("button-secondary").click
            }
        },
        State {
            name: "tools"
            PropertyChanges {
                background.normalBackground: button.backgrounds("button-tools").normal
                background.hoverBackground: button.backgrounds("button-tools").hover
                background.clickBackground: button.backgrounds("button-tools").click
                label.color: Constants.colorLightGrey
                label.font.pixelSize: Constants.velButton.toolsFontSize
            }
        },
        State {
            name: "outline"
            PropertyChanges {
                background.normalBackground: button.backgrounds("button-outline").normal
                background.hoverBackground: button.backgrounds("button-outline").hover
                background.clickBackground: button.backgrounds("button-outline").click
            }
        },
        State {
            name: "outline-resizable"
            PropertyChanges {
                background.normalBackground: button.backgrounds("button-outline").normal
                background.hoverBackground: button.backgrounds("button-outline").hover
                background.clickBackground: button.backgrounds("button-outline").click
                content.implicitWidth: button.width
                label.width: button.width - Constants.velButtonSelective.leftMargin
                button.implicitWidth: button.maxRequredWidth
            }
        },
        State {
            name: "grey"
            PropertyChanges {
                background.normalBackground: button.backgrounds("button-grey").normal
                background.hoverBackground: button.backgrounds("button-grey").hover
                background.clickBackground: button.backgrounds("button-grey").click
            }
        },
        State {
            name: "selective"
            PropertyChanges {
                background.normalBackground: button.backgrounds("kestrel-tool-button").normal
                background.hoverBackground: button.backgrounds("kestrel-tool-button").hover
                background.clickBackground: button.backgrounds("kestrel-tool-button").click
                label.color: "white"
                label.font.pixelSize: Constants.velButtonSelective.font
                label.font.family: Constants.defaultFontName
                button.height: Constants.velButtonSelective.height
            }
        }
    ]
}
