import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import ProxySortingModelByFavouritesAndNameAndDisabled 1.0
import CategoriesModelRoles 1.0
import InstantHelpID 1.0
import app
import velControls

// The box in which the preset category is chosen, and the line under it
// that names the current one and steps to its neighbours.
ColumnLayout {
    id: root

    property bool showNavigator: true

    // The id of the proxy's row, or undefined.
    function categoryIdAt(row) {
        if (row < 0 || row >= sortedByFavouritesProxy.count)
            return undefined
        return sortedByFavouritesProxy.data(sortedByFavouritesProxy.index(row, 0), CategoriesModelRoles.IdRole)
    }

    // The proxy's row of the current category, or -1.
    function currentRow() {
        const current = CategoriesController.currentCategoryId
        for (let row = 0; row < sortedByFavouritesProxy.count; ++row) {
            if (categoryIdAt(row) === current)
                return row
        }
        return -1
    }

    // Steps the current category by the offset, wrapping around the list.
    function step(offset) {
        const count = sortedByFavouritesProxy.count
        const row = currentRow()
        if (count === 0 || row < 0)
            return
        CategoriesController.currentCategoryId = categoryIdAt((row + offset + count) % count)
    }

    // Scrolls the grid the least that shows the cell of the model's row
    // whole, from where it is or from its top. Worked out from the grid's
    // cells rather than asked of the grid, whose answer depends on which
    // cells it has made so far.
    function bringIntoSight(row, fromTop) {
        if (row < 0 || gridView.width < gridView.cellWidth)
            return
        const columns = Math.floor(gridView.width / gridView.cellWidth)
        const top = gridView.originY + Math.floor(row / columns) * gridView.cellHeight
        const bottom = top + gridView.cellHeight - Geometry.categorySection.rowSpacing
        let y = fromTop ? gridView.originY : gridView.contentY
        if (bottom > y + gridView.height)
            y = bottom - gridView.height
        if (top < y)
            y = top
        gridView.contentY = y
        gridView.keepRowsWhole()
    }

    // Brings the current category into sight from the grid's top. Once the
    // list was sorted again or the grid changed its size, the place it was
    // scrolled to for the current category says nothing any more.
    function showCurrentAfresh() {
        const button = navigator.group.checkedButton
        if (button)
            bringIntoSight(button.indexInModel, true)
    }

    // Whenever the list changes, a category no longer in it gives way to
    // the first one listed.
    function keepCurrentListed() {
        if (sortedByFavouritesProxy.count > 0
                && sortedByFavouritesProxy.isCategoryFiltered(CategoriesController.currentCategoryId))
            CategoriesController.currentCategoryId = categoryIdAt(0)
    }

    spacing: 0
    implicitWidth: box.implicitWidth

    ProxySortingModelByFavouritesAndNameAndDisabled {
        id: sortedByFavouritesProxy
        sourceModel: CategoriesController.model
        categoriesTypeModel: CategoriesController.categoryTypeModel
        onCountChanged: root.keepCurrentListed()
        onLayoutChanged: root.keepCurrentListed()
        onModelReset: root.keepCurrentListed()
        onRowsRemoved: root.keepCurrentListed()
        onRowsInserted: root.keepCurrentListed()
    }

    Rectangle {
        id: box
        objectName: "Categories"
        implicitWidth: Geometry.categorySection.sectionWidth
        implicitHeight: content.implicitHeight + Geometry.categorySection.topMargin
        radius: Geometry.categorySection.radius
        color: Constants.colorMediumGrey2a

        ColumnLayout {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: Geometry.categorySection.contentLeftMargin
            spacing: Geometry.categorySection.contentSpacing

            CategoriesSectionHeader {
                id: header
                Layout.topMargin: Geometry.categorySection.topMargin
                Layout.preferredHeight: Geometry.categorySection.headerSectionHeight
                Layout.fillWidth: true
                Layout.rightMargin: Geometry.scrollBarWidth
                collapsedState: false
            }

            Item {
                id: body
                objectName: "categoriesBody"
                Layout.fillWidth: true
                Layout.preferredHeight: header.collapsedState ? 0 : bodyColumn.implicitHeight
                clip: true
                enabled: header.categoriesEnabled
                opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue

                Behavior on Layout.preferredHeight {
                    NumberAnimation {
                        objectName: "categoriesCollapser"
                        duration: Constants.velAnimatedCollapserAnimationDuration
                    }
                }

                ColumnLayout {
                    id: bodyColumn
                    width: parent.width
                    spacing: Geometry.categorySection.contentSpacing

                    CategoriesSectionButtons {
                        Layout.preferredHeight: Geometry.categorySection.buttonsSectionHeight
                        Layout.fillWidth: true
                        Layout.rightMargin: Geometry.scrollBarWidth
                    }

                    Label {
                        objectName: "noCategories"
                        visible: !gridView.visible
                        Layout.fillWidth: true
                        Layout.preferredHeight: Geometry.categorySection.categoryBlockHeight
                        Layout.bottomMargin: Geometry.categorySection.contentSpacing
                        text: qsTr("No categories are available")
                        textFormat: Text.PlainText
                        color: Constants.colorLightGrey
                        font.pixelSize: Geometry.categorySection.fontSize
                        font.family: Fonts.defaultFontName
                        font.italic: true
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }

                    GridView {
                        id: gridView

                        readonly property int categoryRows: Math.min(Math.ceil(count / Constants.categoriesColumns),
                                                                     Constants.expandedRows)

                        objectName: "CategoriesGrid"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Geometry.categorySection.categoryBlockHeight * categoryRows
                                                - Geometry.categorySection.rowSpacing
                        Layout.bottomMargin: Geometry.categorySection.contentSpacing
                        clip: true
                        visible: count > 0
                        cellHeight: Geometry.categorySection.height + Geometry.categorySection.rowSpacing
                        cellWidth: Geometry.categorySection.width + Geometry.categorySection.columnSpasing
                        model: sortedByFavouritesProxy
                        boundsBehavior: Flickable.StopAtBounds

                        // The last row's cell ends in a row spacing the grid has
                        // no room for: scrolled to its end, the grid would cut
                        // its first row instead. It also follows a grid that grew.
                        function keepRowsWhole() {
                            const end = Math.max(originY, originY + contentHeight - height
                                                 - Geometry.categorySection.rowSpacing)
                            if (contentY > end)
                                contentY = end
                        }

                        onHeightChanged: {
                            keepRowsWhole()
                            Qt.callLater(root.showCurrentAfresh)
                        }
                        onWidthChanged: Qt.callLater(root.showCurrentAfresh)
                        onContentHeightChanged: keepRowsWhole()

                        ScrollBar.vertical: VelScrollBar {
                            objectName: "CategoriesScrollBar"
                            visible: gridView.contentHeight > gridView.height
                        }

                        delegate: PresetCategory {
                            required property var model
                            required property int index

                            objectName: model.tagName
                            categoryId: model.uniqueId
                            indexInModel: index
                            implicitWidth: Geometry.categorySection.width
                            implicitHeight: Geometry.categorySection.height
                            name: model.tagName
                            currentCategoryId: categoryId
                            checked: categoryId === CategoriesController.currentCategoryId
                            favorite: model.isFavorite
                            ButtonGroup.group: navigator.group

                            onIndexInModelChanged: {
                                if (checked)
                                    Qt.callLater(root.showCurrentAfresh)
                            }
                            onClicked: CategoriesController.currentCategoryId = categoryId
                            onFavoriteClicked: model.isFavorite = !model.isFavorite
                            onHoveredChanged: InstantHelpController.currentID = hovered ? InstantHelpID.PresetGroup
                                                                                        : InstantHelpID.Invalid
                        }
                    }
                }
            }
        }
    }

    CategoriesSectionNavigator {
        id: navigator
        Layout.minimumWidth: root.implicitWidth
        Layout.preferredWidth: root.implicitWidth
        Layout.maximumWidth: root.implicitWidth
        visible: root.showNavigator && gridView.visible
        enabled: header.categoriesEnabled
        opacity: enabled ? Constants.enabledOpacityLevel : Constants.disabledOpacityValue
        currentName: {
            const row = root.currentRow(CategoriesController.currentCategoryId, sortedByFavouritesProxy.count)
            return row < 0 ? "" : String(sortedByFavouritesProxy.data(sortedByFavouritesProxy.index(row, 0),
                                                                      CategoriesModelRoles.NameRole))
        }
        onPrevious: root.step(-1)
        onNext: root.step(1)
        onCheckedIndexChanged: (row) => Qt.callLater(() => root.bringIntoSight(row, false))
    }
}
