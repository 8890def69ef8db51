import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app
import velControls

// One radio button per value of a string parameter, in a row or a column,
// after an optional label. A click reports the value before it, the row
// chosen and the end of the step, for the edit history; the model's
// selected row, which the view writes, decides which button is checked.
RowLayout {
    id: root

    property alias model: repeater.model
    property alias radioButtonLabel: radioButtonLabel.text
    readonly property int selectedIndex: model ? model.selectedIndex : -1
    property bool vertical: false

    signal createHistoryCommand(string value)
    signal changeSelectedValue(int index)
    signal storeHistoryCommand

    // The caption of the current value; none while the model selects no row.
    function __currentCaption() {
        if (selectedIndex < 0 || selectedIndex >= group.buttons.length)
            return ""
        return group.buttons[selectedIndex].text
    }

    Layout.fillWidth: true
    Layout.alignment: vertical ? Qt.AlignLeft : Qt.AlignHCenter
    Layout.preferredHeight: radioButtonGrid.implicitHeight
    spacing: Geometry.radioButton.horizontalSpacing

    Item {
        Layout.preferredWidth: Geometry.slidersSection.labelWidth
        Layout.fillHeight: true
        visible: radioButtonLabel.text !== ""

        LabelWithTooltip {
            id: radioButtonLabel
            objectName: "radioButtonLabel"
            width: parent.width
            anchors.centerIn: parent
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignBottom
            color: Constants.colorWhite
            font.pixelSize: Geometry.slidersSection.textPixelSize
            font.family: Fonts.defaultFontName
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
        }
    }

    // A positioner, not a layout: the model is reset whenever corrections
    // are applied, and the layout engine of this Qt version loses track of a
    // repeater's items rebuilt while it lays them out, leaving the buttons
    // and the rows below them drawn over each other. At its own width, so
    // that the row keeps its buttons together.
    Grid {
        id: radioButtonGrid

        rowSpacing: Geometry.radioButtonsList.verticalSpacing
        columnSpacing: Geometry.radioButtonsList.horizontalSpacing
        flow: root.vertical ? Grid.TopToBottom : Grid.LeftToRight
        // All buttons in one row, or in one column.
        rows: root.vertical ? -1 : 1
        columns: root.vertical ? 1 : -1

        ButtonGroup {
            id: group
            exclusive: true
        }

        Repeater {
            id: repeater

            VelRadioButton {
                id: button
                objectName: root.objectName + "VelRadioButtonRow" + index
                width: implicitWidth
                ButtonGroup.group: group
                text: model.label
                checked: root.selectedIndex === index
                onClicked: {
                    root.createHistoryCommand(root.__currentCaption())
                    root.changeSelectedValue(index)
                    root.storeHistoryCommand()
                }
            }
        }
    }
}
