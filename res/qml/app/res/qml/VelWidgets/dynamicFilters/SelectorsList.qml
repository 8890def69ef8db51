import QtQuick
import QtQuick.Layouts
import app
import velControls
import ui.history 1.0

// The icon-button choices of a stacked filter; a click is one step named by
// the item and the chosen label.
FilterList {
    id: root

    delegate: RowLayout {
        id: row

        required property int index
        required property var model

        width: ListView.view.width
        height: Geometry.filterList.defaultElementHeight

        LabelWithTooltip {
            text: row.model.UIname
            tooltipText: row.model.UIname
            Layout.preferredWidth: Geometry.slidersSection.labelWidth + Geometry.selectorButtons.labelExtraWidth
            Layout.leftMargin: Geometry.slidersSection.leftMargin
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            color: Constants.colorWhite
            font.pixelSize: Geometry.slidersSection.textPixelSize
            font.family: Fonts.defaultFontName
            elide: Text.ElideRight
        }

        RowLayout {
            Layout.preferredWidth: Geometry.slidersSection.sliderWidth - Geometry.sliderHandle.width
                                   - Geometry.selectorButtons.labelExtraWidth

            SelectorButtons {
                Layout.alignment: Qt.AlignRight
                valuesModel: row.model.modelData
                currentIndex: row.model.selectedIndex

                onValueSelected: (label, engineValue) => {
                    DynamicFiltersListController.setActiveFilterIndex(root.filterIndex)
                    DynamicFiltersListController.createDynamicFilterParameterHistoryCommand(
                                root.filterIndex, "", row.model.UIname + " " + label, Command.COLOR_SELECTED)
                    DynamicFiltersListController.setDynamicFilterValue(root.filterIndex, root.sectionIndex, row.index,
                                                                       engineValue)
                    DynamicFiltersListController.storeHistoryCommand()
                }
            }
        }
    }
}
