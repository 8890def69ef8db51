import QtQuick
import QtQuick.Layouts
import LAVersion 1.0
import app
import velControls

// The actions on the selected local adjustments; the manager turns each
// signal into its controller call.
RowLayout {
    id: root

    readonly property string icons: "qrc:/app/res/images/rightPanel/localAdjustmentsManager/"
    property var localAdjustmentsController: FilterParametersControl.localAdjustmentsController
    readonly property bool classic: FilterParametersControl.laType === LAVersion.Old

    signal inversePressed()
    signal deletePressed()
    signal groupPressed()
    signal ungroupPressed()
    signal duplicatePressed()

    spacing: Geometry.localAdjustmentsManager.rightAlighnedRowLayoutSpacing
    height: Geometry.localAdjustmentsManager.listElemItemsHeight

    component ActionButton: VelButtonWithPressAnimation {
        property string iconName
        Layout.preferredWidth: Geometry.localAdjustmentsManager.listElemItemsWidth
        Layout.preferredHeight: Geometry.localAdjustmentsManager.listElemItemsHeight
        defaultIconPath: root.icons + iconName + ".svg"
        hoveredIconPath: root.icons + iconName + "-hover.svg"
        disabledIconPath: root.icons + iconName + "-disabled.svg"
    }

    ActionButton {
        objectName: "LAInverse"
        iconName: "icon-control-point-inverse"
        enabled: root.localAdjustmentsController.selectedCpAmount > 0
        tooltipText: qsTr("Inverse selected Local Adjustments (%1)").arg(Shortcuts.invertLA.nativeText)
        onClicked: root.inversePressed()
    }

    ActionButton {
        objectName: "CPDuplicate"
        iconName: "icon-control-point-duplicate"
        enabled: root.localAdjustmentsController.selectedCpAmount > 0
        tooltipText: qsTr("Duplicate selected Local Adjustments (%1)").arg(Shortcuts.copyCP.nativeText)
        onClicked: root.duplicatePressed()
    }

    // Notices the pointer over the group button while it is disabled, to explain why.
    MouseArea {
        id: groupHint
        Layout.preferredWidth: Geometry.localAdjustmentsManager.listElemItemsWidth
        Layout.preferredHeight: Geometry.localAdjustmentsManager.listElemItemsHeight
        visible: root.classic
        hoverEnabled: true
        enabled: !root.localAdjustmentsController.isGroupingPossible

        ActionButton {
            objectName: "CPGroup"
            width: Geometry.localAdjustmentsManager.listElemItemsHeight
            height: Geometry.localAdjustmentsManager.listElemItemsWidth
            iconName: "icon-control-point-group"
            enabled: root.localAdjustmentsController.isGroupingPossible
            tooltipText: groupHint.enabled && groupHint.containsMouse
                         ? qsTr("Select several Local adjustments of the same type (only Control points, only Control lines, etc.) to be able to group (%1)").arg(Shortcuts.groupCP.nativeText)
                         : qsTr("Click to group selected %1 (%2)").arg(root.localAdjustmentsController.selectedGroupTypename).arg(Shortcuts.groupCP.nativeText)
            onClicked: root.groupPressed()
        }
    }

    ActionButton {
        objectName: "CPUngroup"
        iconName: "icon-ungroup-control-point"
        visible: root.classic
        enabled: root.localAdjustmentsController.isUngroupingPossible
        tooltipText: qsTr("Click to ungroup Local adjustments (%1)").arg(Shortcuts.ungroupCP.nativeText)
        onClicked: root.ungroupPressed()
    }

    ActionButton {
        objectName: "CPRemove"
        iconName: "icon-control-point-remove"
        enabled: root.localAdjustmentsController.selectedCpAmount > 0
        tooltipText: qsTr("Remove all selected Local Adjustments (Del Key)")
        onClicked: root.deletePressed()
    }
}
