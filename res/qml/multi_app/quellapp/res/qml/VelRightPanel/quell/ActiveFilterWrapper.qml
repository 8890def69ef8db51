import QtQuick
import QtQuick.Layouts
import EventFilter 1.0
import QEvent 1.0
import QuellActiveFilter 1.0
import app

// One tool of the panel: a press anywhere in it makes its tool the active
// one (the press still reaches the control under the pointer); the active
// tool's section is darker.
Rectangle {
    id: root

    default property alias content: column.children
    property var quellFilterType: QuellActiveFilter.MEASURE
    readonly property bool filterActive: NoiseMeasureController.activeFilter === quellFilterType

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight
    color: filterActive ? Constants.colorMediumGrey3 : Constants.colorTransparent

    EventFilter {
        anchors.fill: parent
        clickableAreaScale: 1
        notifyEvents: [QEvent.MouseButtonPress]
        onNotifyEventDetected: NoiseMeasureController.activeFilter = root.quellFilterType

        ColumnLayout {
            id: column
            anchors.fill: parent
            spacing: 0
        }
    }
}
