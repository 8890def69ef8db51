import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// The colour ranges of a filter: per range a colour picker, its sliders and
// a delete button; under them the line that adds a range, whose picker is
// armed at once.
ColumnLayout {
    id: root

    property var parentScrollView
    required property var colorRangeModel
    required property var colorRangeController
    readonly property string colorRangeColorPickerBaseName: "ColorRangeColorPicker"
    // Set from a new range until the layout has moved the add line below it.
    property bool __revealAddRow: false

    function __reveal() {
        if (root.parentScrollView)
            Utils.scrollFlickableToItem(root.parentScrollView, addColorRangeRow)
    }

    spacing: Geometry.rightSideBar.verticalSpacing

    Repeater {
        id: ranges

        objectName: "colorRangesRepeater"
        model: root.colorRangeModel

        ColumnLayout {
            id: range

            required property int index
            required property var model

            Layout.fillWidth: true

            VelHorizontalLine {
                Layout.preferredWidth: Geometry.rightSideBar.separatorWidth
                Layout.leftMargin: Geometry.rightSideBar.separatorPadding
            }

            VelColorPicker {
                objectName: root.colorRangeColorPickerBaseName + range.index
                Layout.fillWidth: true
                Layout.preferredHeight: Geometry.controlPointParametersSection.colorPickerHeight
                Layout.rightMargin: Geometry.mainWindow.leftMargin
                colorPickerColor: range.model.color
                text: qsTr("Color")
                dropperButtonTooltipText: qsTr("Select a color range")
                onColorPickerAccepted: color => root.colorRangeController.setColor(color, range.index)
                onColorSelected: color => root.colorRangeController.setColor(color, range.index)
            }

            VelSlidersList {
                property int repeaterIndex: range.index

                objectName: "colorRangesSlidersWidget"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                slidersModel: range.model.colorRangesSlidersModel
                onChangeSliderValue: (index, name, value) =>
                    root.colorRangeController.setSliderValue(index, value, repeaterIndex)
                onStoreHistoryCommand: root.colorRangeController.storeHistoryCommand()
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.preferredHeight: Geometry.localAdjustmentsManager.listElemItemsHeight
                Layout.rightMargin: Geometry.mainWindow.leftMargin
                spacing: Geometry.localAdjustmentsManager.rightAlighnedRowLayoutSpacing

                VelButtonWithPressAnimation {
                    objectName: "removeColorRange"
                    Layout.preferredWidth: Geometry.localAdjustmentsManager.listElemItemsWidth
                    Layout.preferredHeight: Geometry.localAdjustmentsManager.listElemItemsHeight
                    defaultIconPath: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/icon-control-point-remove.svg"
                    hoveredIconPath: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/icon-control-point-remove-hover.svg"
                    disabledIconPath: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/icon-control-point-remove-disabled.svg"
                    tooltipText: qsTr("Delete color range")
                    enabled: root.colorRangeController.minimumNumber < ranges.count
                    onClicked: root.colorRangeController.removeColorRange(range.index)
                }
            }
        }
    }

    VelHorizontalLine {
        Layout.preferredWidth: Geometry.rightSideBar.separatorWidth
        Layout.leftMargin: Geometry.rightSideBar.separatorPadding
    }

    RowLayout {
        id: addColorRangeRow

        Layout.alignment: Qt.AlignRight
        Layout.rightMargin: Geometry.mainWindow.leftMargin
        Layout.preferredHeight: Geometry.sectionSwitch.rightPanelHeight
        spacing: Geometry.sectionSwitch.horizontalSpacing

        onYChanged: {
            if (root.__revealAddRow) {
                root.__revealAddRow = false
                root.__reveal()
            }
        }

        Label {
            objectName: "AddRangeLabel"
            Layout.fillHeight: true
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Add a color range")
            color: Constants.colorWhite
            font.pixelSize: Geometry.slidersSection.textPixelSize
            font.family: Fonts.defaultFontName
        }

        VelButton {
            id: addButton

            objectName: "addButton"
            Layout.preferredWidth: Geometry.sectionSwitch.additionalElementSize
            Layout.preferredHeight: Geometry.sectionSwitch.additionalElementSize
            Layout.alignment: Qt.AlignRight
            enabled: root.colorRangeController.maximumNumber > ranges.count
            state: enabled ? "tools" : "selective"
            onReleased: root.colorRangeController.addColorRange()

            SvgImage {
                anchors.fill: parent
                source: "qrc:/app/res/images/icons-general-medium-icons-plus.svg"
            }
            VelDeferredToolTip {
                text: qsTr("Add color range")
                shown: addButton.hovered
            }
        }
    }

    Connections {
        target: root.colorRangeModel
        function onNewColorRangeAdded(index) {
            const picker = root.__picker(index)
            if (picker)
                picker.activate()
            // The new row is laid out later; the add line is scrolled to
            // once it has moved below it.
            root.__revealAddRow = true
        }
    }

    function __picker(index) {
        const range = ranges.itemAt(index)
        if (!range)
            return null
        for (let i = 0; i < range.children.length; ++i)
            if (range.children[i].objectName === root.colorRangeColorPickerBaseName + index)
                return range.children[i]
        return null
    }
}
