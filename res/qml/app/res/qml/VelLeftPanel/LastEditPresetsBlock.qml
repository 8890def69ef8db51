import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The saved last edits; a pick applies one, with Shift added to the current
// edit where the panel allows it.
VelLeftPanelAccordion {
    id: root

    property bool appendEnabled: false
    readonly property int itemsCount: LastEditController.model.count

    objectName: "lastEditPresetsAccordion"
    visible: itemsCount > 0

    switcher.objectName: "lastEditSectionSwitch"
    switcher.text: qsTr("LAST EDITS")
    switcher.labelText: String(itemsCount)
    switcher.defaultChecked: false

    ListView {
        objectName: "lastEditList"
        anchors.fill: parent
        anchors.topMargin: root.switcher.height
        clip: true
        model: LastEditController.model
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: VelScrollBar {}
        delegate: LeftPanelListRow {
            objectName: "lastEdit" + index
            width: ListView.view.width
            text: model.preset_ui_name
            onClicked: (mouse) => LastEditController.applyLastEdit(
                           model.preset_name, root.appendEnabled && (mouse.modifiers & Qt.ShiftModifier))
        }
    }
}
