import QtQuick
import ProxySortingModelForCategoriesInSettings 1.0
import app
import velControls

// Every category of the application, hidden ones too, sorted by name.
Column {
    id: root

    objectName: "CategoriesList"
    spacing: Geometry.categorySection.rowSpacing

    Repeater {
        model: ProxySortingModelForCategoriesInSettings {
            sourceModel: CategoriesController.model
        }

        CategoryRow {
            width: root.width
        }
    }
}
