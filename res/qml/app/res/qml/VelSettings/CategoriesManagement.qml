import QtQuick
import app
import velControls

// The "Workspace" tab: which categories the left panel offers, library by
// library. Changes go to the database inside the window's transaction.
Column {
    id: root

    objectName: "CategoriesManagement"
    spacing: Geometry.settings.propertiesSpacing
    leftPadding: Geometry.settings.headerSideMargin
    rightPadding: Geometry.settings.headerSideMargin

    LabeledSettingsItem {
        text: qsTr("Categories:")
        comment: qsTr("Hidden categories are not shown in the left panel.")
    }

    CategoriesLibrary {
        objectName: "velCategoriesLibrary"
        width: root.width - root.leftPadding - root.rightPadding
        title: qsTranslate("SharedTranslations", "Vel")
        isPersonal: false
    }

    CategoriesLibrary {
        objectName: "personalCategoriesLibrary"
        width: root.width - root.leftPadding - root.rightPadding
        title: qsTranslate("SharedTranslations", "Personal")
        isPersonal: true
    }
}
