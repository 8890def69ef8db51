import QtQuick
import app
import velControls

// One library of categories in the settings window: its name with its
// command menu, and its categories, hidden ones too.
Column {
    id: root

    property alias title: titleLabel.text
    // false the shipped categories, true the user's own.
    property var isPersonal: null

    spacing: Geometry.categorySection.contentSpacing

    Row {
        spacing: Geometry.sectionSwitch.horizontalSpacing

        Text {
            id: titleLabel
            objectName: root.objectName + "Title"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: Constants.colorWhite
            font.family: Fonts.defaultFontName
            font.pixelSize: Geometry.labeledItem.labelFontSize
            font.bold: true
        }

        CategoriesVelComboboxMenu {
            objectName: root.objectName + "Menu"
            anchors.verticalCenter: parent.verticalCenter
            isPersonal: root.isPersonal
        }
    }

    CategoriesList {
        width: root.width
        isPersonal: root.isPersonal
    }
}
