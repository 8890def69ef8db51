import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The multilens layouts: one button per layout, a click on another one is
// one step "Layout". The preview's hover frames follow the selected layout,
// from the start as well as after every change.
FilterList {
    id: root

    objectName: "lensLayoutList"

    delegate: Item {
        id: row

        required property int index
        required property var model

        width: ListView.view.width
        height: grid.height

        function syncDecoration() {
            if (typeof MultilensController !== "undefined" && row.model.currentValue !== undefined)
                MultilensController.selectedLayout = row.model.currentValue
        }

        readonly property int currentValue: row.model.currentValue !== undefined ? row.model.currentValue : 0
        onCurrentValueChanged: syncDecoration()
        // A re-opened image may hold a layout other than the first.
        Component.onCompleted: syncDecoration()

        ButtonGroup { id: layoutGroup; exclusive: true }

        GridLayout {
            id: grid
            objectName: "LayoutButtons"

            anchors.horizontalCenter: parent.horizontalCenter
            width: row.width * Constants.multilensGridWidthPercentage
            rowSpacing: Geometry.multilenseFilter.layoutIconsSpacing
            columns: Constants.multilentsLayoutColumns

            Repeater {
                model: row.model.modelData

                delegate: Button {
                    id: layoutButton

                    required property int index

                    objectName: "LensLayoutButton_" + index
                    implicitWidth: Geometry.multilenseFilter.iconWidth
                    implicitHeight: Geometry.multilenseFilter.iconHeight
                    checkable: true
                    checked: index === row.currentValue
                    ButtonGroup.group: layoutGroup
                    padding: 0
                    state: checked ? "selected" : "default"

                    background: SvgImage {
                        id: picture
                        anchors.fill: parent
                    }
                    contentItem: Item {}

                    states: [
                        State {
                            name: "default"
                            PropertyChanges {
                                target: picture
                                source: "qrc:/app/res/images/rightPanel/filter/icon-layout-" + layoutButton.index + ".svg"
                            }
                        },
                        State {
                            name: "selected"
                            PropertyChanges {
                                target: picture
                                source: "qrc:/app/res/images/rightPanel/filter/icon-layout-selected-"
                                        + layoutButton.index + ".svg"
                            }
                        }
                    ]

                    VelDeferredToolTip {
                        shown: layoutButton.hovered
                        text: qsTr("Select layout")
                    }

                    onClicked: {
                        // The checked look is the model's to give.
                        checked = Qt.binding(() => index === row.currentValue)
                        if (index === row.currentValue)
                            return
                        FilterParametersControl.setDynamicFilterListValue(root.modelName, qsTr("Layout"),
                                                                          root.filterIndex, root.sectionIndex,
                                                                          row.index, index, false)
                    }
                }
            }
        }
    }
}
