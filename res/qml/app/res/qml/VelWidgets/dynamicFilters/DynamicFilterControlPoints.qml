import QtQuick
import app

// The local-adjustments manager of a stacked filter. Only the active
// filter's manager lists its adjustments; working in another filter's
// manager makes that filter, and this section, the active ones.
LocalAdustmentsSelector {
    id: root

    property var elemsModel
    property int filterIndex: 0
    property int sectionIndex: 0
    property string modelName: ""

    function activateCurrentFilterAndSection() {
        DynamicFiltersListController.setActiveFilterAndSectionIndex(root.filterIndex, root.sectionIndex)
    }

    localAdjustmentsLoader.relatedFilterActive: root.filterIndex === DynamicFiltersListController.activeFilterIndex
    newLocalAdjustmentsLoader.relatedFilterActive: root.filterIndex === DynamicFiltersListController.activeFilterIndex

    Connections {
        target: root.localAdjustmentsLoader
        function onActiveFocusChanged() {
            if (root.localAdjustmentsLoader.activeFocus)
                root.activateCurrentFilterAndSection()
        }
    }
    Connections {
        target: root.newLocalAdjustmentsLoader
        function onActiveFocusChanged() {
            if (root.newLocalAdjustmentsLoader.activeFocus)
                root.activateCurrentFilterAndSection()
        }
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onSingleTapped: root.forceActiveFocus()
    }
}
