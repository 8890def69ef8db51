import QtQuick
import InstantHelpID 1.0
import app

// Makes one local-adjustments manager, asynchronously; while instant help
// is on, the manager sits in a hover area that shows its topic.
Loader {
    id: root

    property bool colorPickerVisible: false
    property bool relatedFilterActive: true
    property bool inkingCheckboxesVisible: true

    active: true
    asynchronous: true
    visible: active

    sourceComponent: LocalAdjustmentsManager {
        objectName: "cpManagerSection"
        width: root.width
        colorPickerVisible: root.colorPickerVisible
        relatedFilterActive: root.relatedFilterActive
        inkingCheckbioxVisible: root.inkingCheckboxesVisible
    }

    InstantHelpHover {
        id: helpHover
        objectName: root.objectName + "InstantHelp"
        hoverId: InstantHelpID.ControlPoint
        implicitWidth: root.item ? root.item.width : 0
        implicitHeight: root.item ? root.item.height : 0
    }

    states: State {
        when: InstantHelpController.available && root.item !== null
        ParentChange {
            target: root.item
            parent: helpHover
        }
    }
}
