import QtQuick
import QtQuick.Controls.Basic
import kestrel2.logic

// The brush panel's four tools: paint and erase are the tool in use, fill
// and clear act once. The help line names the hovered tool, else the one
// in use.
Item {
    id: row
    property string activeHelpText: clearButton.hovered ? qsTr("Clear removes effects from the entire image")
        : fillButton.hovered ? qsTr("Fill applies effects to the entire image")
        : (eraseButton.hovered || (eraseButton.checked && !paintButton.hovered)) ? qsTr("Erase selectively removes effects")
        : (paintButton.checked || paintButton.hovered) ? qsTr("Brush selectively applies effects")
        : ""

    readonly property string imageFolder: "qrc:/kestrel2/logic/res/images/"
    readonly property bool mini: state === "BrushEditMiniModeState"

    implicitWidth: grid.implicitWidth
    implicitHeight: grid.implicitHeight

    ButtonGroup { id: tools }

    Grid {
        id: grid
        columns: row.mini ? 1 : Constants.brushToolButtonsCount
        rows: row.mini ? Constants.brushToolButtonsCount : 1
        columnSpacing: Geometry.kestrelDelegate.brushRadioButtonBlockSpacing
        rowSpacing: row.mini ? Geometry.kestrelDelegate.brushToolMiniRowSpacing : 0

        BrushToolRadioButton {
            id: paintButton
            iconPath: row.imageFolder + "Icon-small-brush.svg"
            checked: true
            ButtonGroup.group: tools
            onClicked: KestrelControl.onPaintBtn()
        }
        BrushToolRadioButton {
            id: eraseButton
            iconPath: row.imageFolder + "icon-fill-copy.svg"
            ButtonGroup.group: tools
            onClicked: KestrelControl.onEraseBtn()
        }
        BrushToolRadioButton {
            id: fillButton
            objectName: "BrushFillButton"
            iconPath: row.imageFolder + "icon-fill.svg"
            checkable: false
            onClicked: {
                KestrelControl.onFillBtn()
                eraseButton.checked = true
            }
        }
        BrushToolRadioButton {
            id: clearButton
            iconPath: row.imageFolder + "icon-bin.svg"
            checkable: false
            onClicked: {
                KestrelControl.onClearBtn()
                paintButton.checked = true
            }
        }
    }

    states: [
        State { name: "BrushEditState" },
        State { name: "BrushEditMiniModeState" }
    ]
}
