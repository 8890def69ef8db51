import QtQuick
import "qrc:/velControls/res/qml/VelControls" as VelControls
import kestrel2.logic

// One section of the palette's list: its header tile with icon, name and
// description. A click on an application's tile launches the application.
Item {
    id: delegate
    property alias iconSource: icon.source
    property alias itemName: nameText.text
    property alias itemDescription: descriptionText.text
    property string tooltipText
    property bool helpDisplayed: false
    property int gridColumns: 2
    property int folder_index: -1
    property int tabCount: -1
    property bool isMeta: false
    property var itemModel: undefined
    property bool expanded: false
    property bool enableLastEdit: false
    property int favoritesNum: 0
    readonly property bool expandable: itemModel !== undefined || enableLastEdit || favoritesNum > 0

    signal requestMaximize()

    implicitHeight: Geometry.kestrelDelegate.itemMinimizedHeight
    clip: true

    Rectangle {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Geometry.kestrelDelegate.itemSideMargin
        anchors.rightMargin: Geometry.kestrelDelegate.itemSideMargin
        height: Geometry.kestrelDelegate.itemMinimizedHeight
        color: Constants.colorMediumGrey3
    }

    Item {
        id: tile
        objectName: "tile"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: Geometry.kestrelDelegate.itemMinimizedHeight

        VelControls.SvgImage {
            id: icon
            x: Geometry.kestrelDelegate.itemIconLeftMargin
            y: Geometry.kestrelDelegate.itemIconTopMargin
            width: Geometry.kestrelDelegate.itemIconSize
            height: Geometry.kestrelDelegate.itemIconSize
        }
        Column {
            visible: delegate.state !== "Mini"
            anchors.left: icon.right
            anchors.leftMargin: Geometry.kestrelDelegate.labelTopMargin
            anchors.right: parent.right
            anchors.verticalCenter: icon.verticalCenter
            spacing: 0
            Text {
                id: nameText
                width: parent.width
                elide: Text.ElideRight
                color: Constants.colorWhite
                font.pixelSize: Geometry.kestrelDelegate.labelFontSize
                font.family: Fonts.defaultFontName
            }
            Text {
                id: descriptionText
                width: parent.width
                elide: Text.ElideRight
                color: Constants.colorGreyish
                font.pixelSize: Geometry.kestrelDelegate.descriptionFontSize
                font.family: Fonts.defaultFontName
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (delegate.isMeta)
                    delegate.requestMaximize()
                else
                    KestrelControl.onFilterButton(delegate.folder_index, 0, "")
                KestrelControl.keepMaximized = true
            }
        }
    }

    states: [
        State { name: "Default" },
        State { name: "Mini" }
    ]
}
