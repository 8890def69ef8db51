import QtQuick
import app

// The image's filter stack, top to bottom: one section per filter, reordered
// by dragging a header onto another place, with the insertion line shown
// where the filter would land; a removed filter shrinks away.
ListView {
    id: root

    enum AllItemsCheckingState {
        Checked,
        Unchecked,
        Custom
    }

    property var histogramController
    required property var scrollView
    property int indexToInsert: Constants.wrongValue
    property int allItemCheckingState: FilterDragableList.Custom
    readonly property alias filterSwitchDragable: floatingHeader

    signal expandedAll(bool expanded)

    function updateCheckedStatus() {
        if (count === 0) {
            allItemCheckingState = FilterDragableList.Custom
            return
        }
        let allExpanded = true
        let allCollapsed = true
        for (let i = 0; i < count; ++i) {
            const row = itemAtIndex(i)
            if (row && row.isSwitchItemChecked)
                allCollapsed = false
            else
                allExpanded = false
        }
        allItemCheckingState = allExpanded ? FilterDragableList.Checked
                                           : allCollapsed ? FilterDragableList.Unchecked : FilterDragableList.Custom
    }

    // The final row of the dragged filter for an insertion point: its own
    // place goes away when it moves down.
    function __dropAt(insertionPoint, dragIndex) {
        if (insertionPoint === Constants.wrongValue || dragIndex === Constants.wrongValue)
            return
        const insertIndex = dragIndex < insertionPoint ? insertionPoint - 1 : insertionPoint
        if (insertIndex !== dragIndex)
            DynamicFiltersListController.moveFilter(dragIndex, insertIndex)
    }

    // A section above the active one that changes height after the active
    // one brought itself into view (editors still being made as filters are
    // stacked in one go) would push it out again.
    function __keepActiveInView(changedIndex) {
        const active = DynamicFiltersListController.activeFilterIndex
        if (changedIndex >= active)
            return
        const row = itemAtIndex(active)
        if (row)
            row.section.keepInView()
    }

    objectName: "dynamicFiltersSection"
    interactive: false
    // Draws no highlight: the view's own would otherwise slide after the
    // current row, a frame at a time, whenever that row changes size.
    highlightFollowsCurrentItem: false
    implicitHeight: contentHeight
    model: DynamicFiltersModel
    onCountChanged: updateCheckedStatus()

    DraggedFilterVisualization {
        id: floatingHeader
        parent: root.scrollView
        anchors.left: parent ? parent.left : undefined
        anchors.right: parent ? parent.right : undefined
        visible: false
        scrollView: root.scrollView
        dragableView: root
    }

    VelHorizontalLine {
        objectName: "filtersTopLine"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Geometry.rightSideBar.separatorPadding
        y: -height / 2
        z: 1
        visible: root.count > 0
        state: root.indexToInsert === 0 ? "highlighted" : "default"
    }

    delegate: DropArea {
        id: row

        required property int index
        required property var modelRole
        required property string filter_name
        required property bool filter_enabled
        required property string engine_key
        readonly property alias isSwitchItemChecked: section.isSwitchItemChecked
        readonly property alias section: section

        objectName: "dynamicFilter" + index
        width: root.width
        implicitHeight: focusScope.implicitHeight

        onPositionChanged: drag => root.indexToInsert = index + Math.round(drag.y / height)
        onExited: root.indexToInsert = Constants.wrongValue
        onDropped: {
            root.__dropAt(root.indexToInsert, floatingHeader.dragIndex)
            root.indexToInsert = Constants.wrongValue
        }
        onIsSwitchItemCheckedChanged: root.updateCheckedStatus()

        ListView.onRemove: removal.start()

        SequentialAnimation {
            id: removal
            PropertyAction {
                target: row
                property: "ListView.delayRemove"
                value: true
            }
            NumberAnimation {
                target: section
                property: "height"
                to: 0
                duration: Constants.velListAnimationDuration
                easing.type: Easing.Linear
            }
            PropertyAction {
                target: row
                property: "ListView.delayRemove"
                value: false
            }
        }

        FocusScope {
            id: focusScope
            anchors.left: parent.left
            anchors.right: parent.right
            implicitHeight: section.height

            onActiveFocusChanged: if (activeFocus) DynamicFiltersListController.setActiveFilterIndex(row.index)

            // Under the section: takes the taps that no control inside it takes.
            MouseArea {
                objectName: "filterSectionTap"
                anchors.fill: parent
                z: -1
                onClicked: if (!focusScope.activeFocus) section.forceActiveFocus()
            }

            DynamicFilterSection {
                id: section
                anchors.left: parent.left
                anchors.right: parent.right
                height: implicitHeight
                scrollView: root.scrollView
                itemsModel: row.modelRole
                filterName: row.filter_name
                filterIndex: row.index
                filterEnabled: row.filter_enabled
                filterEngineKey: row.engine_key
                filterRemovable: !DynamicFiltersListController.removeFilterBlocked
                dragableHeader: floatingHeader
                toBeInserted: root.indexToInsert === row.index + 1
                filterActive: row.index === DynamicFiltersListController.activeFilterIndex
                isLastElement: row.index === root.count - 1
                histogramController: root.histogramController
                onRemoveClicked: DynamicFiltersListController.removeFilter(row.index)
                onContentResized: root.__keepActiveInView(row.index)
                onDragActiveChanged: {
                    const header = switcherItem
                    if (dragActive) {
                        floatingHeader.visible = true
                        floatingHeader.dragIndex = filterIndex
                        floatingHeader.text = filterName
                        if (header) {
                            floatingHeader.showCheckbox = header.showCheckbox
                            floatingHeader.showRemoveButton = header.showRemoveButton
                            floatingHeader.sectionEffectChecked = header.sectionEffectChecked
                            floatingHeader.checked = header.checked
                        }
                        floatingHeader.dragActive = true
                        return
                    }
                    floatingHeader.visible = false
                    floatingHeader.dragActive = false
                    floatingHeader.dragIndex = Constants.wrongValue
                }
            }

            Connections {
                target: section.switcherItem ? root : null
                function onExpandedAll(expanded) { section.switcherItem.checked = expanded }
            }
        }
    }
}
