import QtQuick
import app
import velControls

// The tone-mapping page's left panel: search, categories, presets, last
// edits and the history, whose first two entries (the opened image and the
// merge's default tone mapping) cannot be clicked back to.
VelLeftPanel {
    id: root

    topContent: SearchBlock {
        id: globalSearch
        showEmptySearchResult: searchText !== "" && !defaultPresets.visible
        expandOneFromModel: root.model
        onAboutButtonClicked: root.aboutButtonClicked()
    }

    categoriesBlock: CategoriesBlock {
        visible: globalSearch.searchText === ""
    }

    model: [
        DefaultPresetsBlock {
            id: defaultPresets
            switcher.checked: true
            searchText: globalSearch.searchText
        },
        LastEditPresetsBlock {},
        HistoryBlock {
            blockedIndex: [0, 1]
        }
    ]
}
