import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import kestrel2.logic
// After the palette module: the label is the controls' eliding label.
import "qrc:/velControls/res/qml/VelControls" as VelControls

// The flat button of the filter list: an optional icon and a label that is
// cut with an ellipsis and offers its whole text while hovered.
Button {
    id: button
    property alias labelText: label.text
    property alias iconSource: icon.source

    implicitHeight: Geometry.velButton.kestrelHeight
    implicitWidth: Geometry.kestrelDelegate.shortButtonWidth
    padding: 0
    hoverEnabled: true
    state: pressed ? "onclick" : hovered ? "hovered" : "default"

    contentItem: RowLayout {
        Image {
            id: icon
            Layout.leftMargin: Geometry.kestrelDelegate.lastEditIconLeftMargin
            Layout.preferredWidth: source.toString() === "" ? 0 : Geometry.kestrel.toolIcon
            Layout.preferredHeight: Geometry.kestrel.toolIcon
            sourceSize: Qt.size(Geometry.kestrel.toolIcon, Geometry.kestrel.toolIcon)
            visible: source.toString() !== ""
        }
        VelControls.LabelWithTooltip {
            id: label
            text: button.text
            Layout.fillWidth: true
            Layout.preferredHeight: button.height
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Geometry.velButton.kestrelFont
            font.family: Fonts.defaultFontName
            enableMouseArea: false
            tooltipVisible: button.hovered && truncated
        }
    }

    background: Rectangle {
        id: face
        objectName: "vel3-button-background"
        radius: Geometry.kestrel.filtersButtonRadius
        border.width: Geometry.kestrel.filtersButtonBorderWidth
        border.color: Constants.colorGreyishBrown
    }

    states: [
        State {
            name: "default"
            PropertyChanges { target: face; color: Constants.colorKestrelBgArray }
            PropertyChanges { target: label; color: Constants.psButtonGrey }
        },
        State {
            name: "hovered"
            PropertyChanges { target: face; color: Constants.colorMediumGrey }
            PropertyChanges { target: label; color: Constants.psButtonGrey }
        },
        State {
            name: "onclick"
            PropertyChanges { target: face; color: Constants.colorBlack }
            PropertyChanges { target: label; color: Constants.colorLightGrey }
        }
    ]
}
