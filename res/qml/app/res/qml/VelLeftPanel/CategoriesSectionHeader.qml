import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// "CATEGORIES" with its collapse chevron, the add menu and the switch that
// turns the categories on and off.
RowLayout {
    id: root

    property bool collapsedState: false
    property alias categoriesEnabled: enableSwitch.checked

    spacing: Geometry.categorySection.textSideMargin

    AbstractButton {
        id: collapse
        objectName: "categoriesCollapse"
        Layout.fillWidth: true
        Layout.fillHeight: true
        checkable: true
        checked: root.collapsedState
        onClicked: root.collapsedState = checked
        contentItem: RowLayout {
            spacing: Geometry.categorySection.textSideMargin
            Text {
                text: qsTr("CATEGORIES")
                textFormat: Text.PlainText
                font.bold: true
                font.family: Fonts.defaultFontName
                font.pixelSize: Geometry.categorySection.fontSize
                color: Constants.colorWhite
            }
            SvgImage {
                Layout.preferredWidth: Geometry.categorySection.iconSize
                Layout.preferredHeight: Geometry.categorySection.iconSize
                source: collapse.checked ? "qrc:/app/res/images/icon-small-chevron-down.svg"
                                         : "qrc:/app/res/images/icon-small-chevron-up.svg"
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }

    VelMenuComboBox {
        objectName: "categoriesAddMenu"
        Layout.preferredWidth: Geometry.categorySection.plusIconSize
        Layout.preferredHeight: Geometry.categorySection.plusIconSize
        iconSource: "qrc:/app/res/images/icons-toolbar/panel-menu.svg"
        iconSourceHovered: "qrc:/app/res/images/icons-toolbar/panel-menu-active.svg"
        menuMustBeOpenedAtRightOfIcon: true
        menuTextFontSize: Geometry.sectionSwitch.menuTextSize
        model: ListModel {
            ListElement {
                itemText: qsTr("Create a new Category")
                menuAction: function () {
                    CategoriesController.createCategoryPopup(function () {})
                }
            }
            ListElement {
                itemText: qsTr("Manage your Workspace")
                menuAction: function () {
                    Settings.showPreferences()
                }
            }
        }
    }

    Switch {
        id: enableSwitch
        objectName: "categoriesSwitch"
        padding: 0
        checked: CategoriesController.categoriesEnabled
        onClicked: CategoriesController.categoriesEnabled = checked
        // As high as the header row.
        indicator: Rectangle {
            implicitWidth: 2 * Geometry.categorySection.headerSectionHeight
            implicitHeight: Geometry.categorySection.headerSectionHeight
            radius: height / 2
            color: enableSwitch.checked ? Constants.colorVelYellow : Constants.colorMediumGrey

            Rectangle {
                width: parent.height - 4
                height: width
                radius: width / 2
                y: 2
                x: enableSwitch.checked ? parent.width - width - 2 : 2
                color: Constants.colorWhite
            }
        }
    }
}
