import QtQuick
import QtQuick.Layouts
import app
import velControls

// The bokeh's mode: ellipse or tilt shift. A press on the other mode is one
// step; the preview's overlay follows the switch, also through undo.
FilterList {
    id: root

    objectName: "bokehWidget"

    delegate: RowLayout {
        id: row

        required property int index
        required property var model

        anchors.left: parent ? parent.left : undefined
        anchors.right: parent ? parent.right : undefined
        anchors.leftMargin: Geometry.slidersSection.leftMargin
        height: Geometry.filterList.defaultElementHeight
        spacing: Geometry.slidersSection.sliderWidth - Geometry.finishingAdjustments.bokehSwitcherWidth

        Loader {
            active: row.model.UIname !== undefined && row.model.UIname !== ""
            Layout.alignment: Qt.AlignLeft
            Layout.preferredWidth: active ? Geometry.slidersSection.labelWidth - Geometry.slidersSection.verticalSpacing
                                          : 0
            Layout.fillHeight: true
            sourceComponent: LabelWithTooltip {
                text: row.model.UIname
                tooltipText: text
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: Constants.colorWhite
                font.pixelSize: Geometry.slidersSection.textPixelSize
                font.family: Fonts.defaultFontName
                elide: Text.ElideRight
            }
        }

        VelSwitchButtons {
            objectName: "bokehSelectorButtonsWidget"
            Layout.preferredWidth: Geometry.finishingAdjustments.bokehSwitcherWidth
            buttonHeight: Geometry.finishingAdjustments.burnEdgesSelectButtonHeight
            buttonWidth: (Geometry.finishingAdjustments.bokehSwitcherWidth - spacing) / 2
            currentIndex: row.model.value !== undefined ? row.model.value : 0
            model: ListModel {
                ListElement {
                    iconUrl: "qrc:/app/res/images/rightPanel/icon-circle-unactive.svg"
                    iconUrlActive: "qrc:/app/res/images/rightPanel/icon-circle-active.svg"
                    toolTip: qsTr("Apply Ellipse")
                    value: 0
                }
                ListElement {
                    iconUrl: "qrc:/app/res/images/rightPanel/icon-line-unactive.svg"
                    iconUrlActive: "qrc:/app/res/images/rightPanel/icon-line-active.svg"
                    toolTip: qsTr("Apply Tilt Shift")
                    value: 1
                }
            }

            onCurrentIndexChanged: BokehDecorationController.switcherStateChanged()
            onButtonPressed: buttonValue => {
                if (Number(buttonValue) === BokehDecorationController.switcherState)
                    return
                FilterParametersControl.setDynamicFilterListValue(root.modelName, row.model.UIname, root.filterIndex,
                                                                  root.sectionIndex, row.index, Number(buttonValue),
                                                                  false)
            }
        }
    }
}
