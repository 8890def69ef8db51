import QtQuick
import ProxySortingModelForCategoriesInSettings 1.0
import app
import velControls

// Every category of one library, hidden ones too, sorted by name.
Column {
    id: root

    // The library: true for Personal, false for Vel.
    property bool isPersonal: false

    objectName: "CategoriesList"
    spacing: Geometry.categorySection.rowSpacing

    Repeater {
        model: ProxySortingModelForCategoriesInSettings {
            sourceModel: CategoriesController.model
            isPersonal: root.isPersonal
        }

        CategoryRow {
            width: root.width
        }
    }
}
