import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import MaskParameterType 1.0
import app
import velControls

// The filters of the application, filtered by the search text and the
// favourite and recently-used switches; what a row shows follows the flags.
VelLeftPanelAccordion {
    id: root

    property bool hasMasks: true
    property bool hasFavorites: true
    property bool hasPresets: true
    property bool hasFilterIcon: false
    property bool hasFavoriteFilterPresets: false
    // A plus per row that adds the filter to the edit's filter stack.
    property bool hasAddButton: false
    property string searchText: ""
    readonly property int itemsCount: FiltersDBProxyModelByNameAndCategory.count

    objectName: "filters"
    visible: masks.favoriteChecked || masks.recentChecked || itemsCount > 0

    switcher.objectName: "filtersSectionSwitch"
    switcher.text: qsTr("FILTERS")
    switcher.defaultChecked: false

    onSearchTextChanged: {
        masks.favoriteChecked = false
        masks.recentChecked = false
        FiltersDBController.applyMaskFiltering(MaskParameterType.SEARCH_TEXT, searchText)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: root.switcher.height
        spacing: Constants.zeroSpacing

        MasksGrid {
            id: masks
            visible: root.hasMasks
            Layout.leftMargin: Geometry.sectionSwitch.contentLeftPadding
            onFavoriteCheckedChanged: FiltersDBController.applyMaskFiltering(MaskParameterType.FAVORITE,
                                                                            favoriteChecked)
            onRecentCheckedChanged: FiltersDBController.applyMaskFiltering(MaskParameterType.RECENTLY_USED,
                                                                          recentChecked)
        }

        ListView {
            id: filterList
            objectName: "filtersList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: FiltersDBProxyModelByNameAndCategory
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: VelScrollBar {}
            delegate: Column {
                id: filterRow

                property bool expanded: false

                objectName: "filter" + model.filter_name.replace(/[^A-Za-z0-9_]/g, "")
                width: ListView.view.width

                RowLayout {
                    width: parent.width
                    height: Geometry.sectionSwitch.leftPanelHeight
                    spacing: Geometry.sectionSwitch.horizontalSpacing

                    Item {
                        Layout.preferredWidth: Geometry.sectionSwitch.contentLeftPadding
                    }
                    Image {
                        objectName: "filterIcon"
                        visible: root.hasFilterIcon
                        source: root.hasFilterIcon ? model.filter_icon_url : ""
                        Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
                        Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
                        sourceSize.width: width
                        sourceSize.height: height
                        fillMode: Image.PreserveAspectFit
                    }
                    LabelWithTooltipAndHighlight {
                        objectName: "filterName"
                        Layout.fillWidth: true
                        text: model.filter_name
                        highlightPattern: TextSearch.searchPattern(root.searchText)
                        color: Constants.colorWhite
                        font.family: Fonts.defaultFontName
                        font.pixelSize: Geometry.categorySection.fontSize
                        // A click on the name chooses the filter: stacked or taken
                        // away in unique-filter mode, else in place of the active one.
                        TapHandler {
                            onTapped: DynamicFiltersListController.filterClicked(model.filter_basic_info)
                        }
                    }
                    SvgImage {
                        objectName: "filterExpand"
                        visible: root.hasPresets
                        source: filterRow.expanded ? "qrc:/app/res/images/icon-small-chevron-up.svg"
                                                   : "qrc:/app/res/images/icon-small-chevron-down.svg"
                        Layout.preferredWidth: Geometry.sectionSwitch.arrowButtonSize
                        Layout.preferredHeight: Geometry.sectionSwitch.arrowButtonSize
                        TapHandler {
                            onTapped: filterRow.expanded = !filterRow.expanded
                        }
                    }
                    SvgImage {
                        objectName: "filterAdd"
                        visible: root.hasAddButton
                        source: "qrc:/app/res/images/icons-general-medium-icons-plus.svg"
                        Layout.preferredWidth: Geometry.sectionSwitch.arrowButtonSize
                        Layout.preferredHeight: Geometry.sectionSwitch.arrowButtonSize
                        TapHandler {
                            onTapped: DynamicFiltersListController.filterButtonClicked(model.filter_basic_info)
                        }
                    }
                    FavoriteButton {
                        objectName: "filterFavorite"
                        visible: root.hasFavorites
                        checked: model.is_favorite
                        onClicked: FiltersDBController.makeFavorite(model.filter_index)
                    }
                    Item {
                        Layout.preferredWidth: Geometry.sectionSwitch.rightPadding
                    }
                }

                Repeater {
                    model: root.hasPresets && filterRow.expanded ? filter_presets_model : null
                    delegate: RowLayout {
                        objectName: "filterPreset" + index
                        width: filterRow.width
                        height: Geometry.sectionSwitch.leftPanelHeight
                        spacing: Geometry.sectionSwitch.horizontalSpacing

                        Item {
                            Layout.preferredWidth: 2 * Geometry.sectionSwitch.contentLeftPadding
                        }
                        Text {
                            objectName: "filterPresetName"
                            Layout.fillWidth: true
                            text: model.preset_ui_name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Constants.colorLightGrey
                            font.family: Fonts.defaultFontName
                            font.pixelSize: Geometry.categorySection.fontSize
                        }
                        FavoriteButton {
                            objectName: "filterPresetFavorite"
                            visible: root.hasFavoriteFilterPresets
                            checked: model.is_favorite
                            onClicked: model.is_favorite = checked
                        }
                        Item {
                            Layout.preferredWidth: Geometry.sectionSwitch.rightPadding
                        }
                    }
                }
            }
        }
    }
}
