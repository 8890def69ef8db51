import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// Preset thumbnails in one column for landscape photographs and two for
// portrait ones; thumbnails render only near the visible area, and one of
// them is the selected one.
GridView {
    id: root

    property var scrollableHeight
    property bool favButtonVisible: true
    property var thumbnailsUpdateQueuedAtTime: 0
    property int extraThumbnailsLoad: Constants.extraThumbnailsLoad
    property real visibleParentTop: 0
    property real visibleParentHeight: 0
    property var presetNameHighlightPattern: undefined
    readonly property real visibleTop: visibleParentTop - contentY
    readonly property real visibleHeight: visibleParentHeight !== 0 ? visibleParentHeight : height
    readonly property string selectedPresetName: currentItem ? currentItem.presetName : ""
    readonly property string selectedPresetUIName: currentItem ? currentItem.presetUIName : ""

    signal presetSelected
    signal deleted(string name)

    // Whether an item of that place lies in the window whose thumbnails render.
    function inLoadingWindow(itemY, itemIndex, itemTop, previewHeight) {
        if (!visible)
            return false
        if (itemY === 0 && itemIndex > 1)
            return false
        const reach = extraThumbnailsLoad * Geometry.previewSection.height
        return itemTop + previewHeight > -reach && itemTop < visibleHeight + reach
    }

    objectName: "grid"
    cellWidth: PresetsController.portraitMode ? width / 2 : width
    cellHeight: PresetsController.portraitMode
                ? Geometry.previewSection.height
                : Math.min(Geometry.previewSection.thumbnailWidth / PresetsController.imageProportion,
                           Geometry.previewSection.thumbnailHeight) + Geometry.previewSection.thumbnailsSpacing
    clip: true
    keyNavigationEnabled: true
    currentIndex: Constants.startupIndex
    cacheBuffer: Math.max(0, cellHeight * count)
    boundsBehavior: Flickable.StopAtBounds

    ScrollBar.vertical: VelScrollBar {
        id: scrollBar
        objectName: "presetsScrollBar"
        visible: root.contentHeight > root.height
    }

    ButtonGroup {
        id: thumbnailsGroup
        exclusive: true
    }

    delegate: PresetItem {
        id: thumbnail

        required property int index
        required property var model
        readonly property int thumbnailTop: Math.round(y + root.visibleTop)
        readonly property bool selectedState: index === root.currentIndex

        objectName: String(model.preset_name).replace(/FILTER|\s|[()\[\]+\-:.,&]/g, "")
        width: PresetsController.portraitMode ? root.width / 2 : root.width
        isThumbnailShouldBeLoaded: root.inLoadingWindow(y, index, thumbnailTop, previewHeight)
        thumbnailsUpdateQueuedAtTime: root.thumbnailsUpdateQueuedAtTime
        presetId: model.idRole !== undefined ? model.idRole : 0
        presetIndex: index
        isDefault: model.is_default !== undefined ? model.is_default : false
        presetName: model.preset_name
        presetUIName: model.preset_ui_name
        categoryIds: model.category_ids !== undefined ? model.category_ids : []
        groupName: thumbnailsGroup
        presetType: model.preset_type
        favoriteButtonVisible: root.favButtonVisible
        isFavoriteItem: favoriteButtonVisible && !!model.is_favorite
        nameHighlightPattern: root.presetNameHighlightPattern

        onFavoriteClicked: model.is_favorite = !model.is_favorite
        onPresetSelected: {
            root.currentIndex = index
            root.presetSelected()
        }
        onMarkedAsDefault: model.is_default = true
        onSelectedStateChanged: isApplied = selectedState
        onDeleted: root.deleted(presetName)
        onCategoriesChanged: (ids) => model.category_ids = ids
    }
}
