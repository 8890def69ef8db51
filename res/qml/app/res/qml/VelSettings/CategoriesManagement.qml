import QtQuick
import app
import velControls

// The "Workspace" tab: which categories the left panel offers. Changes go
// to the database inside the window's transaction.
Column {
    id: root

    objectName: "CategoriesManagement"
    spacing: Geometry.settings.propertiesSpacing
    leftPadding: Geometry.settings.headerSideMargin
    rightPadding: Geometry.settings.headerSideMargin

    LabeledSettingsItem {
        text: qsTr("Categories:")
        comment: qsTr("Hidden categories are not shown in the left panel.")
        control: Row {
            spacing: Geometry.settings.okCancelButtonsSpacing

            VelButton {
                objectName: "unhideAllCategoriesButton"
                width: Math.max(Geometry.velButton.defaultWidth, maxRequredWidth)
                text: qsTr("Unhide All")
                onClicked: CategoriesController.setAllCategoriesVisible(true, null)
            }
            VelButton {
                objectName: "hideAllCategoriesButton"
                width: Math.max(Geometry.velButton.defaultWidth, maxRequredWidth)
                text: qsTr("Hide All")
                onClicked: CategoriesController.setAllCategoriesVisible(false, null)
            }
        }
    }

    CategoriesList {
        width: root.width - root.leftPadding - root.rightPadding
    }
}
