import QtQuick
import app
import velControls

// The menu of one library on the workspace tab: every category of that
// library shown or hidden at once. Resetting to the shipped choice is not
// offered yet.
VelMenuComboBox {
    id: root

    // The library's categories: true for Personal, false for Vel.
    property bool isPersonal: false

    implicitWidth: Geometry.sectionSwitch.additionalElementSize
    implicitHeight: Geometry.sectionSwitch.additionalElementSize
    iconSource: "qrc:/app/res/images/icons-toolbar/panel-menu.svg"
    iconSourceHovered: "qrc:/app/res/images/icons-toolbar/panel-menu-active.svg"
    menuPopupY: Geometry.sectionSwitch.popupShiftY
    menuMustBeOpenedAtRightOfIcon: true
    menuTextFontSize: Geometry.sectionSwitch.menuTextSize
    model: ListModel {
        ListElement {
            itemText: qsTr("Unhide All")
            menuAction: function () {
                CategoriesController.setAllCategoriesVisible(true, root.isPersonal)
            }
        }
        ListElement {
            itemText: qsTr("Hide All")
            menuAction: function () {
                CategoriesController.setAllCategoriesVisible(false, root.isPersonal)
            }
        }
        ListElement {
            itemText: qsTr("Reset to default")
            menuAction: function () {}
            menuEnabled: function () {
                return false
            }
        }
    }
}
