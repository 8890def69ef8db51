import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import PromptState 1.0
import app
import velControls
import multi_app

// The profiles section: favourite and recent toggles, the profile list, and
// a menu to save the current profile or add profile files and folders.
VelLeftPanelAccordion {
    id: root

    property string searchText: ""
    readonly property alias profileListCount: profilesView.count

    objectName: "profilesAccordion"
    // Shown too before any profile exists, so that profile files can be
    // browsed for from the start.
    visible: profilesView.count > 0 || ProfilesController.favorite || ProfilesController.recentlyUsed
             || !CategoriesController.categoriesEnabled || ProfilesController.empty

    switcher.objectName: "profilesSectionSwitch"
    switcher.text: qsTr("PROFILES")
    switcher.showLabelText: false
    switcher.showSubmenuButton: true
    switcher.defaultChecked: true
    switcher.subMenuModel: ListModel {
        ListElement {
            itemText: qsTr("Save Profile")
            menuEnabled: function() {
                return NoiseMeasureController.promptState === PromptState.AUTOMATIC
                       || NoiseMeasureController.promptState === PromptState.MANUAL
            }
            menuAction: function() { ProfilesFileDialog.save() }
        }
        ListElement {
            itemText: qsTr("Browse Profile")
            menuEnabled: function() { return true }
            menuAction: function() { ProfilesFileDialog.browse() }
        }
        ListElement {
            itemText: qsTr("Browse folder of Profiles")
            menuEnabled: function() { return true }
            menuAction: function() { folderDialog.open() }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: root.switcher.height
        spacing: 0

        MasksGrid {
            Layout.leftMargin: Geometry.filtersSection.leftMargin
            Layout.fillWidth: true
            visible: root.searchText === ""
            favoriteChecked: ProfilesController.favorite
            recentChecked: ProfilesController.recentlyUsed
            onFavoriteCheckedChanged: ProfilesController.favorite = favoriteChecked
            onRecentCheckedChanged: ProfilesController.recentlyUsed = recentChecked
        }
        Text {
            objectName: "noProfilesNote"
            Layout.fillWidth: true
            Layout.leftMargin: Geometry.sectionSwitch.contentLeftPadding
            Layout.rightMargin: Geometry.sectionSwitch.contentLeftPadding
            visible: ProfilesController.empty
            text: qsTr("No profile exists yet. Save the current profile, or browse for profile files.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Constants.colorLightGrey
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.filterElement.fontSize
        }
        ProfilesView {
            id: profilesView
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: Geometry.sectionSwitch.contentLeftPadding
            // The search text is matched as it stands, not as a pattern.
            fileNameHighlightPattern: TextSearch.searchPattern(root.searchText)
        }
    }

    FolderDialog {
        id: folderDialog
        objectName: "profilesFolderDialog"
        title: qsTr("Please choose a folder of profiles")
        currentFolder: ProfilesController.defaultProfileDialogPathHolder.currentValue
        onAccepted: ProfilesController.addFolder(selectedFolder)

        VelDialogPalette {
            dialog: folderDialog
        }
    }
}
