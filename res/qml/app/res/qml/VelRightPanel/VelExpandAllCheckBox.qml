import QtQuick
import QtQml
import app
import velControls

// Expands or collapses every right-panel section and the filter stack at
// once. Its icon shows what a click does: expand all while checked
// (everything is collapsed), collapse all while unchecked.
VelCheckBox {
    id: root

    property var filterDragableList: null
    property var itemsToCollapse: []

    // True or false by the section's header; neither while it has none.
    function isChecked(item) {
        if (!item || !item.switcherItem)
            return undefined
        return item.switcherItem.checked === true
    }

    function allItemsHaveValue(checkValue) {
        for (let i = 0; i < itemsToCollapse.length; ++i)
            if (isChecked(itemsToCollapse[i]) !== checkValue)
                return false
        const stack = filterDragableList
        if (stack && stack.count > 0)
            return (checkState === Qt.Checked && stack.allItemCheckingState === FilterDragableList.Checked)
                    || (checkState === Qt.Unchecked && stack.allItemCheckingState === FilterDragableList.Unchecked)
        return true
    }

    function allSwitchersReady() {
        for (let i = 0; i < itemsToCollapse.length; ++i)
            if (itemsToCollapse[i] && !itemsToCollapse[i].switcherItem)
                return false
        return true
    }

    // Until every section has its header, there is nothing to tell: each
    // header that comes asks again (below).
    function updateCurrentState() {
        if (!allSwitchersReady())
            return
        if (allItemsHaveValue(true))
            checked = false
        else if (allItemsHaveValue(false))
            checked = true
    }

    sourceChecked: "qrc:/app/res/images/general-small-icons-icon-expand-all.svg"
    sourceUnchecked: "qrc:/app/res/images/general-small-icons-icon-collapse-all.svg"

    onClicked: {
        // The state the box had before this click.
        const newValue = !checked
        for (let i = 0; i < itemsToCollapse.length; ++i) {
            const header = itemsToCollapse[i] ? itemsToCollapse[i].switcherItem : null
            if (header)
                header.checked = newValue
        }
        if (filterDragableList)
            filterDragableList.expandedAll(newValue)
        updateCurrentState()
    }

    Component.onCompleted: updateCurrentState()

    Instantiator {
        model: root.itemsToCollapse
        delegate: Connections {
            required property var modelData
            target: modelData
            ignoreUnknownSignals: true
            function onSwitcherItemChanged() {
                root.updateCurrentState()
            }
        }
    }
}
