import QtQuick
import app
import velControls

// One library's part of the workspace tab: its name and menu, then each of
// its categories, hidden ones too, with the check box that shows it.
Column {
    id: root

    property string title: ""
    // The library: true for Personal, false for Vel.
    property bool isPersonal: false

    spacing: Geometry.categorySection.rowSpacing

    Row {
        spacing: Geometry.sectionSwitch.horizontalSpacing

        Text {
            objectName: root.objectName + "Title"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            color: Constants.colorWhite
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.labeledItem.labelFontSize
        }

        CategoriesVelComboboxMenu {
            objectName: root.objectName + "Menu"
            anchors.verticalCenter: parent.verticalCenter
            isPersonal: root.isPersonal
        }
    }

    CategoriesList {
        objectName: root.objectName + "List"
        width: root.width
        isPersonal: root.isPersonal
    }
}
