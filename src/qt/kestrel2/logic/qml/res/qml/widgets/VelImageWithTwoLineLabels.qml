import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EventFilter 1.0
import QEvent 1.0
import kestrel2.logic
// After the palette module: the description is the controls' eliding label.
import "qrc:/velControls/res/qml/VelControls" as VelControls

// The header tile of a list entry: icon, name, description, and a question
// mark that opens the entry's help text under the tile. Clicks on the icon
// and texts go to the entry; the rightmost strip is left to its chevron.
EventFilter {
    id: tile

    property size imageSize
    property alias imageSource: image.source
    property alias textSpacing: texts.spacing
    property alias imageAndTextSpacing: row.spacing
    property alias firstLineText: firstLine.text
    property alias firstLineColor: firstLine.color
    property alias firstLineVisible: firstLine.visible
    property alias firstLinePixelSize: firstLine.font.pixelSize
    property alias secondLineText: secondLine.text
    property alias secondLineColor: secondLine.color
    property alias secondLineVisible: secondLine.visible
    property alias secondLinePixelSize: secondLine.font.pixelSize
    property alias helpDisplayed: helpToggle.checked
    property alias tooltipText: helpText.text
    property alias hovered: helpToggle.visible
    property int iconLeftMargin: Geometry.kestrelDelegate.itemIconLeftMargin
    property bool twoLinesDescriptionMode: false
    property bool itemHovered: false

    signal clicked()

    readonly property string imageFolder: "qrc:/kestrel2/logic/res/images/"

    implicitWidth: Geometry.kestrelDelegate.itemWidth
    implicitHeight: content.implicitHeight

    notifyEvents: [QEvent.HoverLeave, QEvent.HoverEnter]
    onNotifyEventDetected: (eventType, x, y) => itemHovered = eventType !== QEvent.HoverLeave

    MouseArea {
        id: clickArea
        anchors.fill: parent
        anchors.rightMargin: Geometry.kestrelDelegate.checkboxWidth
        hoverEnabled: true
        onClicked: tile.clicked()
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        spacing: 0

        RowLayout {
            id: row
            Layout.leftMargin: tile.iconLeftMargin
            Layout.preferredHeight: Geometry.kestrelDelegate.itemMinimizedHeight

            VelControls.SvgImage {
                id: image
                Layout.preferredWidth: tile.imageSize.width
                Layout.preferredHeight: tile.imageSize.height
            }
            ColumnLayout {
                id: texts
                Label {
                    id: firstLine
                    color: Constants.colorLightGrey2
                    font.pixelSize: Geometry.kestrelDelegate.labelFontSize
                    font.family: Constants.fontRoboto
                    textFormat: Text.PlainText
                }
                VelControls.LabelWithTooltip {
                    id: secondLine
                    objectName: text
                    color: Constants.colorPinkishGrey
                    font.pixelSize: Geometry.kestrelDelegate.descriptionFontSize
                    font.family: Constants.fontRoboto
                    Layout.preferredWidth: Geometry.kestrelDelegate.twoLinesTextImplicitWidth
                    Layout.maximumWidth: Geometry.kestrelDelegate.twoLinesTextImplicitWidth
                    wrapMode: tile.twoLinesDescriptionMode ? Text.WordWrap : Text.NoWrap
                    Layout.preferredHeight: tile.twoLinesDescriptionMode ? Geometry.kestrelDelegate.secondLabel2LinesHeight
                                                                         : -1
                }
            }
        }

        TooltipArea {
            id: helpText
            Layout.fillWidth: true
            Layout.topMargin: Geometry.kestrelDelegate.helpTextTopMargin
            Layout.bottomMargin: Geometry.kestrelDelegate.helpTextBottomMargin
            visible: tile.helpDisplayed
            onCloseHelp: tile.helpDisplayed = false
        }
    }

    CheckBox {
        id: helpToggle
        objectName: "helpToggle"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: Geometry.kestrelDelegate.helpButtonLeftMargin
        anchors.topMargin: Geometry.kestrelDelegate.helpButtonTopMargin
        width: Geometry.kestrelDelegate.helpButtonSize
        height: Geometry.kestrelDelegate.helpButtonSize
        padding: 0
        spacing: 0
        hoverEnabled: true
        checked: false
        contentItem: Item {}
        indicator: VelControls.SvgImage {
            width: Geometry.kestrelDelegate.helpButtonSize
            height: Geometry.kestrelDelegate.helpButtonSize
            source: tile.imageFolder + (helpToggle.checked ? "icon-question-mark-selected.svg"
                                        : helpToggle.hovered ? "icon-question-mark-hover.svg"
                                                             : "icon-question-mark.svg")
        }
    }

    states: [
        State {
            name: "Default"
            PropertyChanges {
                target: helpToggle
                visible: tile.itemHovered || helpToggle.checked || helpToggle.hovered
            }
        },
        State {
            name: "Mini"
            PropertyChanges { target: firstLine; visible: false }
            PropertyChanges { target: secondLine; visible: false }
            PropertyChanges { target: helpText; visible: false }
            PropertyChanges { target: helpToggle; visible: false }
        }
    ]
}
