import QtQuick
import QtQuick.Layouts
import kestrel2.logic

// The "Filters" and "Presets" tabs of an open section: two independent
// toggles whose pair the controller stores and lists the favourites by.
RowLayout {
    id: tabs
    property int rowId: -1

    // The stored pair; again for another section.
    function readTabs() {
        filtersTab.checked = KestrelControl.favoriteTabState(rowId, true)
        presetsTab.checked = KestrelControl.favoriteTabState(rowId, false)
    }
    function storeTabs() {
        KestrelControl.UpdateFavoritesTab(rowId, filtersTab.checked, presetsTab.checked)
    }

    onRowIdChanged: readTabs()
    Component.onCompleted: readTabs()

    FavoritesButton {
        id: filtersTab
        label_text: qsTr("Filters")
        onToggled: tabs.storeTabs()
    }
    Rectangle {
        Layout.preferredWidth: Geometry.kestrelDelegate.favoritesSplitterWidth
        Layout.preferredHeight: Geometry.kestrelDelegate.favoritesButtonRowHeight
        color: Constants.colorLightGrey
    }
    FavoritesButton {
        id: presetsTab
        label_text: qsTr("Presets")
        onToggled: tabs.storeTabs()
        onClicked: KestrelControl.keepMaximized = false
    }
}
