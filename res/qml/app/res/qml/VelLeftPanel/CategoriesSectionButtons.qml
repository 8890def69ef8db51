import QtQuick
import QtQuick.Layouts
import app
import velControls

// The category-type filters and the favourites-only star.
RowLayout {
    id: root

    spacing: Geometry.categorySection.buttonsSpacing

    // A positioner, not the layout: buttons a repeater makes while the
    // panel is still being incubated were all left at x 0 by the layout.
    Row {
        Layout.alignment: Qt.AlignVCenter
        spacing: Geometry.categorySection.buttonsSpacing

        Repeater {
            model: CategoriesController.categoryTypeModel
            delegate: VelRoundTextButton {
                required property var model
                objectName: "categoryType" + model.index
                label: model.name
                checkable: true
                checked: model.selected
                onClicked: model.selected = !model.selected
            }
        }
    }

    Item {
        Layout.fillWidth: true
    }

    FavoriteButton {
        objectName: "categoriesFavorites"
        checkable: false
        checked: CategoriesController.categoryTypeModel.showFavorites
        onClicked: CategoriesController.categoryTypeModel.showFavorites = !checked
    }
}
