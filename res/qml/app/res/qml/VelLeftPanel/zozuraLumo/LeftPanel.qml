import QtQuick
import app
import velControls

// The analog-effects application's left panel: cameras (its presets), the
// camera kit (its filters, with icons), last edits and the history, with the
// instant help at its foot while that is switched on.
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
            switcher.checked: true
            switcher.text: qsTr("CAMERAS")
            searchText: searchBlock.searchText
        },
        FiltersBlock {
            id: filters
            objectName: "filters"
            hasMasks: false
            hasFavorites: false
            hasPresets: false
            hasFilterIcon: true
            switcher.text: qsTr("CAMERA KIT")
            searchText: searchBlock.searchText
        },
        LastEditPresetsBlock {},
        HistoryBlock {}
    ]

    footer: InstantHelpController.available && InstantHelpController.show ? instantHelp : null

    Component {
        id: instantHelp
        InstantHelp {}
    }
}
