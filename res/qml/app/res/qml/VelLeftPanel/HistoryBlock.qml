import QtQuick
import QtQuick.Controls.Basic
import app
import velControls

// The edit history of the photograph: a click on a row goes back or forth
// to it, except on the rows the panel blocks while a photograph is loaded.
VelLeftPanelAccordion {
    id: root

    property var blockedIndex: [0]
    // The loaded image's row goes by its text alone: its category is the
    // history's own key, no heading for a person.
    readonly property string __hiddenCategory: qsTranslate("ui::history::HistoryModel", "ORIGINAL_IMAGE_CATEGORY")

    function __scrollToEnd() {
        historyList.positionViewAtEnd()
    }

    objectName: "historyScrollViewAccordion"

    switcher.objectName: "historySectionSwitch"
    switcher.text: qsTr("HISTORY")
    switcher.defaultChecked: false
    switcher.onCheckedChanged: Qt.callLater(__scrollToEnd)

    ListView {
        id: historyList
        objectName: "historyList"
        anchors.fill: parent
        anchors.topMargin: root.switcher.height
        clip: true
        model: HistoryCommandControllerModel
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: VelScrollBar {}
        delegate: LeftPanelListRow {
            readonly property bool blocked: ImageContainer.imageLoaded && root.blockedIndex.indexOf(index) !== -1

            objectName: "historyRow" + index
            width: ListView.view.width
            text: model.cmd_category && model.cmd_category !== root.__hiddenCategory
                  ? model.cmd_category + ": " + model.cmd_name : model.cmd_name
            current: index === HistoryCommandController.currentIndex
            dimmed: !model.cmd_active
            onClicked: {
                if (blocked)
                    return
                const current = HistoryCommandController.currentIndex
                if (index < current)
                    HistoryCommandController.undoGroup(index)
                else if (index > current)
                    HistoryCommandController.redoGroup(index)
            }
        }
        onCountChanged: Qt.callLater(root.__scrollToEnd)
    }
}
