import QtQuick
import ProxySortingModelForCategoriesInSettings 1.0
import app
import velControls

// The categories of the application, hidden ones too, sorted by name: those
// of one library, or of both while isPersonal is null.
Column {
    id: root

    property var isPersonal: null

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
