import QtQuick
import app
import velControls

// The "Workspace" tab: which categories the left panel offers, library by
// library. Changes go to the database inside the window's transaction.
Column {
    id: root

    readonly property real __innerWidth: width - leftPadding - rightPadding

    objectName: "CategoriesManagement"
    spacing: Geometry.settings.propertiesSpacing
    leftPadding: Geometry.settings.headerSideMargin
    rightPadding: Geometry.settings.headerSideMargin

    Text {
        objectName: "categoriesComment"
        width: root.__innerWidth
        text: qsTr("Hidden categories are not shown in the left panel.")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Constants.colorLightGrey
        font.family: Fonts.defaultFontName
        font.pixelSize: Geometry.labeledItem.labelFontSize
    }

    CategoriesLibrary {
        objectName: "velCategories"
        width: root.__innerWidth
        title: qsTr("Vel")
        isPersonal: false
    }

    CategoriesLibrary {
        objectName: "personalCategories"
        width: root.__innerWidth
        title: qsTr("Personal")
        isPersonal: true
    }
}
