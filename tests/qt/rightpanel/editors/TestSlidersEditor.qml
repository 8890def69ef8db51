import QtQuick

// Stands in for the sliders editor: keeps what the filter section hands it
// and takes the focus when clicked.
Rectangle {
    property var elemsModel
    property string modelName
    property int filterIndex: -1
    property int sectionIndex: -1
    property string filterEngineName

    objectName: "testSlidersEditor"
    implicitHeight: 40
    color: "#5a5a5a"

    // As an editor's control takes the focus when clicked.
    MouseArea {
        anchors.fill: parent
        onPressed: parent.forceActiveFocus()
    }
}
