import QtQuick
import QtQuick.Controls.Basic
import app
import velControls
import ui.common 1.0

// The round, mutually exclusive channel buttons of the curves and the
// histogram. It only selects and reports a channel; the owner applies it.
// Before every image load it returns to its default channel and reports it.
ListView {
    id: root

    property var defaultChannel: UICommon.RGB

    // After every selection, also when the channel stays the same.
    signal clicked(int numID)

    function changeChannel(channel) {
        __select(channel)
    }

    // A channel that no row carries leaves every button unchecked and is still reported.
    function __select(channel) {
        for (let row = 0; row < (model ? model.count : 0); ++row) {
            const button = itemAtIndex(row)
            if (button)
                button.checked = button.buttonID === channel
        }
        root.clicked(channel)
    }

    orientation: ListView.Horizontal
    interactive: false
    implicitHeight: Geometry.colorModeButtonGroup.groupHeight
    implicitWidth: contentWidth
    spacing: Geometry.defaultSpacing

    ButtonGroup {
        id: buttons
        objectName: "ColorModeButtonGroup"
        exclusive: true
        onClicked: button => root.__select(button.buttonID)
    }

    delegate: VelRoundButton {
        id: button

        required property int numID
        required property string imagePath
        required property string buttonTooltip
        readonly property int buttonID: numID
        readonly property string toolTipText: buttonTooltip

        objectName: "colorModeButton" + numID
        displayIconSize: Geometry.colorModeButtonGroup.rgbButtonIconSize
        buttonSize: Geometry.colorModeButtonGroup.rgbButtonSize
        iconPath: imagePath
        ButtonGroup.group: buttons
        Component.onCompleted: checked = numID === root.defaultChannel

        VelDeferredToolTip {
            text: button.toolTipText
            shown: button.hovered
        }
    }

    Connections {
        target: ImageContainer
        function onAboutToLoadImage() {
            root.__select(root.defaultChannel)
        }
    }
}
