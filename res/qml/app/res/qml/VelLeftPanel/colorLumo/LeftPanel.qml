import QtQuick
import app
import velControls

// The color-filter application's left panel: presets, filters with their
// presets' stars and a plus that stacks them, last edits and the whole history, presets and last edits
// added to the edit with Shift.
VelLeftPanel {
    id: root

    topContent: SearchBlock {
        id: searchBlock
        showEmptySearchResult: searchText !== "" && !presets.visible && !filters.visible
        expandOneFromModel: root.model
        onAboutButtonClicked: root.aboutButtonClicked()
    }

    categoriesBlock: CategoriesBlock {
        visible: searchBlock.searchText === ""
    }

    model: [
        DefaultPresetsBlock {
            id: presets
            appendEnabled: true
            switcher.checked: true
            searchText: searchBlock.searchText
        },
        FiltersBlock {
            id: filters
            hasFavoriteFilterPresets: true
            hasAddButton: true
            searchText: searchBlock.searchText
        },
        LastEditPresetsBlock {
            appendEnabled: true
        },
        HistoryBlock {
            blockedIndex: []
        }
    ]
}
