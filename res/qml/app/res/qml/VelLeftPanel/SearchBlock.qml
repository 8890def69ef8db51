import QtQuick
import QtQuick.Layouts
import app
import velControls

// The top of every left panel: the about button, the search field and the
// notice shown while a search finds nothing.
ColumnLayout {
    id: root

    property alias searchText: globalSearch.searchText
    property alias showEmptySearchResult: noResults.visible
    property alias expandOneFromModel: globalSearch.expandOneFromModel

    signal aboutButtonClicked

    spacing: 0

    GlobalSearchBlock {
        id: globalSearch
        implicitHeight: Geometry.searchBlock.backgroundHeight
        implicitWidth: Geometry.leftSideBar.width
        Layout.fillWidth: true
        onAboutButtonClicked: root.aboutButtonClicked()
    }

    NoResultsNotification {
        id: noResults
        Layout.fillWidth: true
        searchText: globalSearch.searchText
        onClearSearch: globalSearch.inputText = ""
    }
}
