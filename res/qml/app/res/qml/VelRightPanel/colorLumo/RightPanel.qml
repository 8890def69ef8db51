import QtQuick
import QtQuick.Layouts
import app

// The colour-filter application's right panel: the frame with its filter
// stack under a caption bar.
VelRightPanel {
    id: root

    expandAllCheckBox.filterDragableList: filterStack

    FilterSectionHeader {
        text: qsTr("Color Lumo Filters")
        visibleIcon: false
        Layout.fillWidth: true
        Layout.topMargin: Geometry.rightSideBar.subHeaderVerticalPadding
        Layout.bottomMargin: Geometry.rightSideBar.subHeaderVerticalPadding
        visible: filterStack.count > 0
    }

    FilterDragableList {
        id: filterStack
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        histogramController: root.histogramController
        scrollView: root.contentScrollView
        onAllItemCheckingStateChanged: root.expandAllCheckBox.updateCurrentState()
    }
}
