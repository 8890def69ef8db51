import QtQuick
import PresetType 1.0
import app
import velControls

// The presets section of the left panel, over the presets list and the
// current category.
VelLeftPanelAccordion {
    id: root

    property bool appendEnabled: false
    property string searchText: ""
    readonly property int itemsCount: presetsSection.itemsCount

    objectName: "regularPresetsAccordion"
    visible: presetsSection.favoriteMask || presetsSection.recentMask || presetsSection.itemsCountFilteredByName > 0
             || !CategoriesController.categoriesEnabled

    switcher.objectName: "presetsSectionSwitch"
    switcher.text: qsTr("PRESETS")
    switcher.showLabelText: false
    switcher.defaultChecked: false
    switcher.showSubmenuButton: true
    switcher.subMenuModel: ListModel {
        ListElement {
            itemText: qsTr("Save Preset")
            menuAction: function () {
                PresetsController.showSavePopup()
            }
        }
        ListElement {
            itemText: qsTr("Import Preset")
            menuAction: function () {
                importDialog.importPresets()
            }
        }
        ListElement {
            itemText: qsTr("Export all Custom Presets")
            menuAction: function () {
                exportDialog.exportPresets(PresetType.CUSTOM)
            }
        }
        ListElement {
            itemText: qsTr("Export all Imported Presets")
            menuAction: function () {
                exportDialog.exportPresets(PresetType.IMPORTED)
            }
        }
    }

    PresetsSection {
        id: presetsSection
        anchors.fill: parent
        anchors.topMargin: root.switcher.height
        presetModel: PresetsModel
        searchText: root.searchText
        appendEnabled: root.appendEnabled
        categoryId: CategoriesController.currentCategoryId
        sectionDisplayed: root.switcher.checked
    }

    BaseVelFileDialog {
        id: importDialog
        objectName: "presetsImportDialog"
    }

    VelFolderDialog {
        id: exportDialog
        objectName: "FolderDialog"
    }
}
