import QtQuick
import app
import velControls

// The menu of one category: rename and delete the user's own categories,
// hide it.
VelMenuComboBox {
    id: root

    property int currentCategoryId: -1

    iconSource: "qrc:/app/res/images/icons-toolbar/panel-menu.svg"
    iconSourceHovered: "qrc:/app/res/images/icons-toolbar/panel-menu-active.svg"
    menuMustBeOpenedAtRightOfIcon: true
    menuTextFontSize: Geometry.sectionSwitch.menuTextSize
    model: ListModel {
        ListElement {
            itemText: qsTr("Rename")
            menuAction: function () {
                CategoriesController.renameCategoryPopup(root.currentCategoryId)
            }
            menuEnabled: function () {
                return CategoriesController.model.isCustomCategory(root.currentCategoryId)
            }
        }
        ListElement {
            itemText: qsTr("Delete")
            menuAction: function () {
                CategoriesController.deleteCategory(root.currentCategoryId)
            }
            menuEnabled: function () {
                return CategoriesController.model.isCustomCategory(root.currentCategoryId)
            }
        }
    }
}
