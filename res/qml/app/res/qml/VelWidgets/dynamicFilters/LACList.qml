import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import app

// The levels-and-curves groups of a stacked filter: one curve editor per
// item, each over the item's own controller and curve model. The right
// panel's scrolling area sets `displayed`, so that histograms are measured
// only while an editor can be seen.
FilterList {
    id: root

    property bool displayed: false
    property var rightPanelScrollView
    property var histogramController

    objectName: "LAC" + filterIndex + sectionIndex

    onVisibleChanged: {
        if (root.rightPanelScrollView)
            root.rightPanelScrollView.trackIsObjDisplayedArrChanged()
    }
    Component.onDestruction: {
        const scroll = root.rightPanelScrollView
        if (!scroll)
            return
        const tracked = scroll.trackIsObjDisplayedArr
        const at = tracked.indexOf(root)
        if (at < 0)
            return
        tracked.splice(at, 1)
        scroll.trackIsObjDisplayedArr = tracked
    }

    delegate: ColumnLayout {
        id: item

        required property var lacItemController
        required property var lacItemModel
        required property bool separatorOnTop
        required property string groupTitle

        anchors.left: parent ? parent.left : undefined
        anchors.right: parent ? parent.right : undefined
        spacing: 0

        VelHorizontalLine {
            visible: item.separatorOnTop
            Layout.fillWidth: true
            Layout.maximumWidth: Geometry.rightSideBar.separatorWidth
            Layout.leftMargin: Geometry.rightSideBar.separatorPadding
            Layout.topMargin: Geometry.slidersSection.separatorVerticalPadding
            Layout.bottomMargin: Geometry.slidersSection.separatorVerticalPadding
        }

        Label {
            visible: item.groupTitle !== ""
            text: item.groupTitle
            Layout.leftMargin: Geometry.rightSideBar.separatorPadding
            Layout.bottomMargin: Geometry.slidersSection.separatorVerticalPadding
            color: Constants.colorLightGrey
            font.pixelSize: Geometry.slidersSection.textPixelSize
            font.family: Fonts.defaultFontName
        }

        VelLevelAndCurves {
            Layout.preferredWidth: Geometry.levelAndCurvesWidget.gridWidth
            Layout.leftMargin: Geometry.levelAndCurvesWidget.curveLeftMargin
            lacController: item.lacItemController
            histogramController: root.histogramController
            curveModel: item.lacItemModel
            filterIndex: root.filterIndex
            lChannel: true
        }

        // Its undo entries carry the filter's name.
        Binding {
            target: item.lacItemController
            property: "historyCategory"
            value: root.modelName
            when: !!item.lacItemController
        }

        // A switched-off filter is switched on by its first curve change.
        Connections {
            target: item.lacItemController
            ignoreUnknownSignals: true
            function onDataUpdated() {
                FilterParametersControl.enableDynamicFilterIfDisabled(root.filterIndex)
            }
        }
    }
}
