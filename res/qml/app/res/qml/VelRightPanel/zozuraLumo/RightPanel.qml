import QtQuick
import QtQuick.Layouts
import app

// The analog-effects application's right panel: the frame with its filter
// stack and the Vary and Save Preset buttons below.
VelRightPanel {
    id: root

    expandAllCheckBox.filterDragableList: filterStack
    buttons: ButtonsSection {}

    FilterDragableList {
        id: filterStack
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        histogramController: root.histogramController
        scrollView: root.contentScrollView
        onAllItemCheckingStateChanged: root.expandAllCheckBox.updateCurrentState()
    }
}
