import QtQuick
import app

// The texture rows of a stacked filter: a category drop-down, previewed on
// hover, over a grid of the category's thumbnails; a tap on a thumbnail
// selects that texture (with the engine's presets of it) as one step.
FilterList {
    id: root

    objectName: "textureSelectorList"

    delegate: Item {
        id: row

        required property int index
        required property var model

        anchors.left: parent ? parent.left : undefined
        anchors.right: parent ? parent.right : undefined
        height: childrenRect.height

        readonly property var textures: model.texturesUrl !== undefined && model.texturesUrl !== null
                                        ? model.texturesUrl : []
        readonly property var names: model.texturesValue !== undefined && model.texturesValue !== null
                                     ? model.texturesValue : []

        DropDownDelegate {
            id: dropDown

            // The category of the last click, which leaving the open list returns to.
            property string lastValue: ""

            anchors.horizontalCenter: parent.horizontalCenter
            selfIndex: row.index
            filterIndex: root.filterIndex
            sectionIndex: root.sectionIndex
            modelName: root.modelName
            currentIndex: row.model.dropDown_selectedIndex !== undefined ? row.model.dropDown_selectedIndex : 0
            model: row.model.dropDown_modelData !== undefined ? row.model.dropDown_modelData : null
            name: row.model.dropDown_UIname !== undefined ? row.model.dropDown_UIname : ""

            activatedHandler: function(modelName, name, filterIndex, sectionIndex, selfIndex, value, viaHover) {
                if (!viaHover)
                    lastValue = value
                DynamicFiltersListController.setDynamicFilterValue(filterIndex, sectionIndex, selfIndex, value)
            }
            hoverStoppedHandler: function() {
                DynamicFiltersListController.setDynamicFilterValue(filterIndex, sectionIndex, selfIndex, lastValue)
            }

            Component.onCompleted: {
                const choices = row.model.dropDown_modelData
                const at = row.model.dropDown_selectedIndex
                if (choices && at !== undefined && choices[at])
                    lastValue = choices[at].engineValue
            }
        }

        GridView {
            id: grid
            objectName: "texturesGrid"

            anchors.top: dropDown.bottom
            anchors.topMargin: Geometry.defaultSpacing
            anchors.horizontalCenter: parent.horizontalCenter
            width: row.width * Constants.texturesGridWidthPercentage
            cellWidth: width / Constants.texturesColumnNum
            cellHeight: cellWidth
            height: Math.ceil(row.textures.length / Constants.texturesColumnNum) * cellHeight
            interactive: false
            model: row.textures.length

            delegate: Rectangle {
                id: cell

                required property int index
                readonly property string currentTextureValue: row.names[index] !== undefined ? row.names[index] : ""

                objectName: currentTextureValue.replace(/\s/g, "").replace(/\W/g, "")
                color: Constants.colorFullBlack
                border.width: Geometry.defaultBorderWidth
                border.color: String(row.model.selectedTextureUrl) === String(row.textures[index])
                              ? Constants.colorVelYellow : Constants.colorFullBlack
                width: thumbnail.width + 2 * Geometry.defaultBorderWidth
                height: width

                SvgImageWithTooltip {
                    id: thumbnail
                    anchors.centerIn: parent
                    width: grid.cellWidth * 0.95
                    height: width
                    asynchronous: true
                    // The engine may give its thumbnails as files of its own.
                    source: /^[a-z]+:/.test(String(row.textures[cell.index])) ? row.textures[cell.index]
                            : "qrc:/app/res/images/vaqTextureIcons/" + row.textures[cell.index]
                    toolTipText: qsTranslate("ui::dynamicFilter::VelDropDownElement", cell.currentTextureValue)

                    TapHandler {
                        onTapped: FilterParametersControl.setDynamicFilterTextureSelectorValue(
                                      root.modelName, row.model.groupNameValue, row.model.dropDown_value,
                                      row.model.dropDown_modelName, root.filterIndex, root.sectionIndex, row.index,
                                      row.textures[cell.index], cell.currentTextureValue)
                    }
                }
            }
        }
    }
}
