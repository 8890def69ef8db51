import QtQuick
import app

// The command menu of one category library in the settings window: show or
// hide all its categories. Resetting them to the shipped state is not
// offered yet.
VelMenuComboBox {
    id: root

    // The library the commands act on: false the shipped categories, true
    // the user's own, null both.
    property var isPersonal: null

    width: Geometry.sectionSwitch.additionalElementSize
    height: Geometry.sectionSwitch.additionalElementSize
    iconSource: "qrc:/app/res/images/icons-toolbar/panel-menu.svg"
    iconSourceHovered: "qrc:/app/res/images/icons-toolbar/panel-menu-active.svg"
    menuPopupY: Geometry.sectionSwitch.popupShiftY
    menuMustBeOpenedAtRightOfIcon: true
    menuTextFontSize: Geometry.sectionSwitch.menuTextSize

    model: ListModel {
        ListElement {
            itemText: qsTr("Unhide All")
            menuAction: function() { CategoriesController.setAllCategoriesVisible(true, root.isPersonal) }
        }
        ListElement {
            itemText: qsTr("Hide All")
            menuAction: function() { CategoriesController.setAllCategoriesVisible(false, root.isPersonal) }
        }
        ListElement {
            itemText: qsTr("Reset to default")
            menuAction: function() {}
            menuEnabled: function() { return false }
        }
    }
}
