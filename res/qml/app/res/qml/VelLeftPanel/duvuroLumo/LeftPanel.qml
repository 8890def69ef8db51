import QtQuick
import app
import velControls

// The black-and-white application's left panel: presets, last edits and
// the history.
VelLeftPanel {
    id: root

    topContent: SearchBlock {
        id: searchBlock
        showEmptySearchResult: searchText !== "" && !presets.visible
        expandOneFromModel: root.model
        onAboutButtonClicked: root.aboutButtonClicked()
    }

    categoriesBlock: CategoriesBlock {
        visible: searchBlock.searchText === ""
    }

    model: [
        DefaultPresetsBlock {
            id: presets
            switcher.checked: true
            searchText: searchBlock.searchText
        },
        LastEditPresetsBlock {},
        HistoryBlock {}
    ]
}
