import QtQuick
import QtQuick.Layouts
import PresetsFilterProxyModel 1.0
import SizeLimiterProxyModel 1.0
import PresetMask 1.0
import app
import velControls

// The body of the presets block: "Filter by:" and the thumbnails of the
// presets of the current category, the favourites, the recently used or
// the search's matches. A click applies a preset.
ColumnLayout {
    id: root

    property alias presetModel: proxyModelByNameAndCategory.sourceModel
    property alias favButtonVisible: presetView.favButtonVisible
    property alias searchText: proxyModelByNameAndCategory.presetNameFilter
    property bool appendEnabled: false
    readonly property alias itemsCount: presetView.count
    readonly property alias itemsCountFilteredByName: proxyModelByNameAndCategory.count
    readonly property bool favoriteOrRecentSelected: masksGrid.favoriteChecked || masksGrid.recentChecked
    readonly property alias favoriteMask: masksGrid.favoriteChecked
    readonly property alias recentMask: masksGrid.recentChecked
    property var categoryId
    property bool sectionDisplayed: true

    spacing: Constants.zeroSpacing

    onCategoryIdChanged: {
        presetView.resetCurrentIndex()
        proxyModelByNameAndCategory.applyMask(PresetMask.CategoryAppliedMask, categoryId)
    }
    onSearchTextChanged: {
        masksGrid.favoriteChecked = false
        masksGrid.recentChecked = false
    }

    PresetsFilterProxyModel {
        id: proxyModelByNameAndCategory
    }

    SizeLimiterProxyModel {
        id: sizeLimitedModel
        sourceModel: proxyModelByNameAndCategory
    }

    MasksGrid {
        id: masksGrid
        visible: root.searchText === ""
        Layout.leftMargin: Geometry.filtersSection.leftMargin
        favoriteChecked: proxyModelByNameAndCategory.masks[PresetMask.FavoriteAppliedMask]
        recentChecked: proxyModelByNameAndCategory.masks[PresetMask.RecentAppliedMask]
        onFavoriteCheckedChanged: proxyModelByNameAndCategory.applyMask(PresetMask.FavoriteAppliedMask,
                                                                        favoriteChecked)
        onRecentCheckedChanged: proxyModelByNameAndCategory.applyMask(PresetMask.RecentAppliedMask, recentChecked)
    }

    // An empty list under "Filter by:" says how it fills.
    Text {
        objectName: "emptyPresetsNote"
        Layout.fillWidth: true
        Layout.topMargin: Geometry.filtersSection.presetGridTopMargin
        Layout.leftMargin: Geometry.filtersSection.leftMargin
        Layout.rightMargin: Geometry.filtersSection.leftMargin
        visible: root.sectionDisplayed && root.searchText === "" && presetView.count === 0
                 && (masksGrid.favoriteChecked || masksGrid.recentChecked)
        text: masksGrid.favoriteChecked
              ? qsTr("No favorite presets here. Click the star beside a preset to add it to your favorites.")
              : qsTr("No preset here has been used yet. The presets you apply are listed here.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Constants.colorLightGrey
        font.family: Fonts.defaultFontName
        font.pixelSize: Geometry.filterElement.fontSize
    }

    FeaturedPresetsGrid {
        id: presetView
        Layout.topMargin: Geometry.filtersSection.presetGridTopMargin
        Layout.leftMargin: Geometry.previewSection.thumbnailsLeftOffset
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: !root.sectionDisplayed ? 0
                                      : (masksGrid.recentChecked && root.searchText === "" ? sizeLimitedModel
                                                                                           : proxyModelByNameAndCategory)
        scrollableHeight: root.height
        // Found literally, whatever the text holds.
        presetNameHighlightPattern: TextSearch.searchPattern(root.searchText)
        onPresetSelected: PresetsController.applyPreset(
                              selectedPresetName,
                              root.appendEnabled && KeyboardState.state(Qt.Key_Shift).isPressed)
        onDeleted: (name) => PresetsController.showDeletePopup(name)
    }
}
