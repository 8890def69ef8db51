import QtQuick
import app
import velControls

// The output-sharpening application's left panel: presets and last edits.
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
        LastEditPresetsBlock {}
    ]
}
