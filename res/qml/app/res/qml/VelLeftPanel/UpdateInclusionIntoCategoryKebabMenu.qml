import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import AvailableCustomCategoriesModel 1.0
import CategoriesModelRoles 1.0
import app
import velControls

// The menu that puts one item into a category of the user's (one chosen
// from a searchable list, or a new one) or takes it out of the current one.
// Every change replaces currentCategoriesIds with a new list; whoever owns
// the item's row writes that list back.
VelMenuComboBox {
    id: root

    property var currentCategoriesIds: []
    readonly property alias chooser: chooserPopup

    // The current category, when it is the user's own and holds the item.
    function removableCategory() {
        const current = CategoriesController.currentCategoryId
        if (current === undefined || current === null)
            return undefined
        if (!CategoriesController.model.isCustomCategory(current))
            return undefined
        return __ids().indexOf(current) >= 0 ? current : undefined
    }

    function include(categoryId) {
        const ids = __ids()
        if (ids.indexOf(categoryId) < 0)
            currentCategoriesIds = ids.concat([categoryId])
    }

    function exclude(categoryId) {
        const ids = __ids()
        if (ids.indexOf(categoryId) >= 0)
            currentCategoriesIds = ids.filter(id => id !== categoryId)
    }

    // Whether the list holds the same ids, in the same order.
    function holdsSameAs(list) {
        const ids = __ids()
        const other = list || []
        if (ids.length !== other.length)
            return false
        for (let i = 0; i < ids.length; ++i)
            if (ids[i] !== Number(other[i]))
                return false
        return true
    }

    // A plain array of numbers, whatever list type the row handed over.
    function __ids() {
        const ids = []
        const list = currentCategoriesIds || []
        for (let i = 0; i < list.length; ++i)
            ids.push(Number(list[i]))
        return ids
    }

    iconSource: "qrc:/app/res/images/icons-toolbar/panel-menu.svg"
    iconSourceHovered: "qrc:/app/res/images/icons-toolbar/panel-menu-active.svg"
    menuMustBeOpenedAtRightOfIcon: true
    menuTextFontSize: Geometry.sectionSwitch.menuTextSize
    model: ListModel {
        ListElement {
            itemText: qsTr("Add to Category")
            menuAction: function () {
                root.chooser.open()
            }
        }
        ListElement {
            itemText: qsTr("Add to new Category")
            menuAction: function () {
                CategoriesController.createCategoryPopup(function (id) {
                    root.include(id)
                })
            }
        }
        ListElement {
            itemText: qsTr("Remove from this Category")
            menuAction: function () {
                const current = root.removableCategory()
                if (current !== undefined)
                    root.exclude(current)
            }
            menuEnabled: function () {
                return root.removableCategory() !== undefined
            }
        }
    }

    Popup {
        id: chooserPopup
        objectName: "categoryChooser"

        x: root.width
        width: Geometry.menuComboBox.comboBoxLeftPadding * 2 + Geometry.previewSection.thumbnailWidth
        padding: Geometry.menuComboBox.comboBoxVerticalPadding
        focus: true

        onAboutToShow: search.inputText = ""

        background: VelDarkBackground {}

        contentItem: ColumnLayout {
            spacing: Geometry.menuComboBox.comboBoxVerticalPadding

            VelSearchField {
                id: search
                objectName: "categorySearchField"
                closeSearchIconObjectName: "categorySearchCloseIcon"
                initialText: qsTr("Find a Category")
                Layout.fillWidth: true
            }

            ListView {
                id: categoriesList
                objectName: "availableCategories"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, Geometry.toolBar.comboBoxElementHight * 8)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: chooserPopup.visible ? available : null

                delegate: ItemDelegate {
                    id: row

                    required property int uniqueId
                    required property string tagName

                    objectName: "availableCategory" + tagName.replace(/[^A-Za-z0-9_]/g, "")
                    width: ListView.view.width
                    implicitHeight: Geometry.toolBar.comboBoxElementHight
                    hoverEnabled: true
                    background: Rectangle {
                        color: Constants.colorTransparent
                    }
                    contentItem: LabelWithTooltipAndHighlight {
                        text: row.tagName
                        highlightPattern: TextSearch.searchPattern(search.searchText)
                        color: row.hovered ? Constants.colorWhite : Constants.colorLightGrey
                        font.family: Fonts.defaultFontName
                        font.pixelSize: root.menuTextFontSize
                        verticalAlignment: Text.AlignVCenter
                    }
                    // Taken first: the row leaves the list as the item joins its category.
                    onClicked: {
                        const menu = root
                        const chosen = uniqueId
                        chooserPopup.close()
                        menu.include(chosen)
                    }
                }
            }
        }

        AvailableCustomCategoriesModel {
            id: available
            sourceModel: CategoriesController.model
            unavailableIds: root.__ids()
            filterString: search.searchText
        }
    }
}
