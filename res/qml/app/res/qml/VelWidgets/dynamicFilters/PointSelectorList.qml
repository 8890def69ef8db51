import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// Points of a stacked filter picked on the photograph: a row's button arms
// the window's point selector under the row's name, and the next press on the
// image becomes the row's value, one step.
FilterList {
    id: root

    objectName: "PointSelectorList"

    delegate: Item {
        id: row

        required property int index
        required property var model
        readonly property bool isCaller: PointSelectorController.callerObjectName === selector.objectName

        width: ListView.view.width
        height: Geometry.velButton.toolButtonSize

        RowLayout {
            id: selector

            objectName: "PointSelector_%1_%2_%3".arg(root.filterIndex).arg(root.sectionIndex).arg(row.index)
            anchors.fill: parent
            anchors.leftMargin: Geometry.filterParameter.dropdownLeftMargin
            anchors.rightMargin: Geometry.filterParameter.dropdownRightMargin
            spacing: Geometry.finishingAdjustments.vignetteCenterBtnSpacing

            Label {
                Layout.fillWidth: true
                Layout.preferredHeight: Geometry.velButton.toolButtonSize
                text: row.model.UIname !== undefined ? row.model.UIname : ""
                textFormat: Text.PlainText
                font.pixelSize: Geometry.slidersSection.textPixelSize
                font.family: Fonts.defaultFontName
                color: Constants.colorWhite
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
            }

            VelButton {
                id: button

                readonly property bool isEnabled: PointSelectorController.isSelectEnabled && row.isCaller

                objectName: "enableDisableButton"
                Layout.alignment: Qt.AlignRight
                Layout.preferredWidth: Geometry.velButton.toolButtonSize
                Layout.preferredHeight: Geometry.velButton.toolButtonSize
                state: "tools"
                onClicked: PointSelectorController.enableSelect(selector.objectName)

                SvgImageWithTooltip {
                    anchors.fill: parent
                    source: button.isEnabled ? "qrc:/app/res/images/buttons/center-selected.svg"
                                             : "qrc:/app/res/images/buttons/center.svg"
                    toolTipText: row.model.tooltipText !== undefined ? row.model.tooltipText : ""
                }
            }
        }

        Connections {
            target: PointSelectorController
            enabled: row.isCaller
            function onPointSelected(point) {
                DynamicFiltersListController.setActiveFilterIndex(root.filterIndex)
                DynamicFiltersListController.createDynamicFilterParameterHistoryCommand(root.filterIndex, "",
                                                                                        root.modelName)
                DynamicFiltersListController.setDynamicFilterValue(root.filterIndex, root.sectionIndex, row.index,
                                                                   point)
                DynamicFiltersListController.storeHistoryCommand()
            }
        }
    }
}
