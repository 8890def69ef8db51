import QtQuick
import "qrc:/velControls/res/qml/VelControls" as VelControls
import kestrel2.logic

// The question mark of the bottom bar: opens the user guide in the browser.
VelGeneratingEventButton {
    id: button
    readonly property string imageFolder: "qrc:/kestrel2/logic/res/images/"

    implicitWidth: Geometry.kestrel.toolIcon
    implicitHeight: Geometry.kestrel.toolIcon

    contentItem: VelControls.SvgImage {
        objectName: "vel-kt-help-button-content"
        source: button.imageFolder + (button.pressed ? "icon-question-mark-selected.svg"
                                      : button.hovered ? "icon-question-mark-hover.svg"
                                      : "icon-question-mark.svg")
    }
    onClicked: Qt.openUrlExternally(KestrelControl.guideUrl)
}
