import QtQuick
import app
import velControls
import multi_app

// The noise-reduction left panel: the noise profiles, searched by name.
VelLeftPanel {
    id: root

    topContent: SearchBlock {
        id: searchBlock
        showEmptySearchResult: searchText !== "" && profiles.profileListCount === 0
        expandOneFromModel: root.model
        onAboutButtonClicked: root.aboutButtonClicked()
        onSearchTextChanged: ProfilesController.nameFilter = searchText
    }

    categoriesBlock: CategoriesBlock {
        showNavigator: true
        visible: searchBlock.searchText === ""
    }

    model: [
        ProfilesBlock {
            id: profiles
            searchText: searchBlock.searchText
        }
    ]
}
