import QtQuick
import QtQuick.Layouts
import app

// The colour-filter application's right panel: the frame with its filter
// stack under a caption bar, and while no filter is stacked a note where
// the stack goes that says how to add one.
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

    Text {
        objectName: "noFiltersNote"
        Layout.fillWidth: true
        Layout.topMargin: Geometry.rightSideBar.verticalSpacing
        Layout.leftMargin: Geometry.sectionSwitch.contentLeftPadding
        Layout.rightMargin: Geometry.sectionSwitch.contentLeftPadding
        visible: filterStack.count === 0
        text: qsTr("No filter is applied yet. Open FILTERS in the left panel and click the plus beside a filter to add it here.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Constants.colorLightGrey
        font.family: Fonts.defaultFontName
        font.pixelSize: Geometry.filterElement.fontSize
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
