import QtQuick

// Stands in for the sliders editor: shows what the filter section hands it.
Rectangle {
    property var elemsModel
    property string modelName
    property int filterIndex: -1
    property int sectionIndex: -1
    property string filterEngineName

    objectName: "testSlidersEditor"
    implicitHeight: 40
    color: "#5a5a5a"
}
