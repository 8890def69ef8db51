import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import kestrel2.logic
import "qrc:/velControls/res/qml/VelControls" as VelControls

// One section of the palette's list: the header tile that launches the
// application, a chevron that opens the section, and when open the
// favourites tabs and the section's buttons.
Item {
    id: delegate
    property alias iconSource: tile.imageSource
    property alias itemName: tile.firstLineText
    property alias itemDescription: tile.secondLineText
    property alias tooltipText: tile.tooltipText
    property alias helpDisplayed: tile.helpDisplayed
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

    readonly property string imageFolder: "qrc:/kestrel2/logic/res/images/"
    // The chevron's state: the model's, or a local one in mini mode.
    readonly property bool open: chevron.checked
    readonly property bool showFavorites: tabCount > 2 && open
    readonly property real contentTopMargin: showFavorites
        ? (tile.helpDisplayed ? 0 : Geometry.kestrelDelegate.favoritesRowTopSpacing)
        : Geometry.kestrelDelegate.filtersGridVerticalSpacing

    implicitHeight: Math.max(header.height, tile.height)
                    + (open && expandable ? content.implicitHeight + contentTopMargin
                                            + Geometry.kestrelDelegate.filtersGridVerticalSpacing : 0)
    clip: true

    // Only a chevron change animates the height, not a change of scale.
    Behavior on implicitHeight {
        id: heightBehavior
        enabled: false
        NumberAnimation {
            duration: 1000
            easing.type: Easing.OutElastic
            easing.amplitude: 1.0
            easing.period: 5.0
            onRunningChanged: if (!running) heightBehavior.enabled = false
        }
    }

    Rectangle {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Geometry.kestrelDelegate.itemSideMargin
        anchors.rightMargin: Geometry.kestrelDelegate.itemSideMargin
        height: Geometry.kestrelDelegate.itemMinimizedHeight
        color: tile.hovered ? Constants.colorMediumGrey : Constants.colorMediumGrey3
    }

    VelImageWithTwoLineLabels {
        id: tile
        objectName: "tile"
        anchors.top: parent.top
        anchors.left: parent.left
        width: parent.width
        imageSize: Qt.size(Geometry.kestrelDelegate.itemIconSize, Geometry.kestrelDelegate.itemIconSize)
        textSpacing: 0
        imageAndTextSpacing: Geometry.kestrelDelegate.labelTopMargin
        onClicked: {
            if (delegate.isMeta)
                delegate.requestMaximize()
            else
                KestrelControl.onFilterButton(delegate.folder_index, 0, "")
            KestrelControl.keepMaximized = true
        }
    }

    CheckBox {
        id: chevron
        objectName: "chevron"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.bottom: header.bottom
        width: Geometry.kestrelDelegate.checkboxWidth
        padding: 0
        spacing: 0
        visible: delegate.expandable
        checked: delegate.expanded
        contentItem: Item {}
        indicator: Rectangle {
            implicitWidth: Geometry.kestrelDelegate.checkboxWidth
            implicitHeight: Geometry.kestrelDelegate.checkboxHeight
            color: Constants.colorMediumGrey2a
            VelControls.SvgImage {
                anchors.centerIn: parent
                width: Geometry.kestrelDelegate.checkboxIconSize
                height: Geometry.kestrelDelegate.checkboxIconSize
                source: delegate.imageFolder + (chevron.checked ? "icon-mini-chevron-up.svg"
                                                                : "icon-mini-chevron-down.svg")
            }
        }
        onCheckedChanged: heightBehavior.enabled = true
        // Only a click writes the open state: in mini mode it stays local,
        // so each section's stored state returns when the palette leaves it.
        onToggled: {
            if (delegate.state === "Default") {
                filterListModel.setExpanded(checked, delegate.folder_index)
                checked = Qt.binding(function() { return delegate.expanded })
            }
            KestrelControl.keepMaximized = true
        }
    }

    ColumnLayout {
        id: content
        objectName: "sectionContent"
        anchors.top: tile.bottom
        anchors.topMargin: delegate.contentTopMargin
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Geometry.kestrelDelegate.favoritesRowBottomSpacing

        FavoritesButtonRow {
            id: favoritesRow
            rowId: delegate.folder_index
            Layout.alignment: Qt.AlignHCenter
            visible: delegate.showFavorites
        }
        Loader {
            id: sectionView
            active: true
            visible: delegate.open
            Layout.leftMargin: delegate.isMeta ? 0 : Geometry.kestrelDelegate.itemGridLeftMargin
        }
    }

    Binding {
        target: sectionView.item
        property: "model"
        value: delegate.itemModel
        when: sectionView.item !== null
    }
    Binding {
        target: sectionView.item
        property: "enableLastEdit"
        value: delegate.enableLastEdit
        when: sectionView.item !== null && sectionView.source.toString().endsWith("FilterSectionDelegate.qml")
    }

    // The view is chosen once, from what the section was when created.
    Component.onCompleted: sectionView.source = isMeta
        ? "qrc:/kestrel2/logic/res/qml/widgets/MetaPresetSectionDelegate.qml"
        : "qrc:/kestrel2/logic/res/qml/widgets/FilterSectionDelegate.qml"

    states: [
        State {
            name: "Default"
            PropertyChanges { target: tile; state: "Default" }
            StateChangeScript {
                script: {
                    heightBehavior.enabled = false
                    chevron.checked = Qt.binding(function() { return delegate.expanded })
                }
            }
        },
        State {
            name: "Mini"
            PropertyChanges { target: tile; state: "Mini" }
            StateChangeScript { script: heightBehavior.enabled = false }
        }
    ]
}
