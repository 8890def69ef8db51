import QtQuick
import QtQuick.Controls.Basic
import "qrc:/velControls/res/qml/VelControls" as VelControls
import kestrel2.logic

// A drop-down list in the look of the host editor's dialogs.
ComboBox {
    id: box
    currentIndex: 0

    indicator: VelControls.SvgImage {
        width: Geometry.psCombobox.iconSize
        height: Geometry.psCombobox.iconSize
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/kestrel2/logic/res/images/icon-dropdown-list.svg"
    }
    contentItem: Text {
        leftPadding: Geometry.psCombobox.labelLeftMargin
        text: box.displayText
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        color: Constants.colorWhite
        font.pixelSize: Geometry.psCombobox.buttonFontSize
        font.family: Fonts.defaultFontName
        elide: Text.ElideRight
    }
    background: Rectangle {
        border.width: Geometry.psCombobox.borderWidth
        border.color: Constants.colorGreyishBrown
        color: Constants.colorMediumGrey2a
    }
    delegate: ItemDelegate {
        id: entry
        required property int index
        required property var modelData
        width: box.width
        height: Geometry.psCombobox.delegateHeight
        padding: 0
        hoverEnabled: true
        contentItem: Text {
            text: entry.modelData
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            color: entry.hovered ? Constants.colorWhite : Constants.colorAlmostBlack
            font.pixelSize: Geometry.psCombobox.fontSize
            font.family: Fonts.defaultFontName
        }
        background: Rectangle {
            color: entry.hovered ? Constants.colorBlue : Constants.colorTransparent
        }
    }
}
