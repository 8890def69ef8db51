import QtQuick
import QtQuick.Layouts
import app
import velControls

// A colour row: name, dropper and swatch. The dropper arms this row's own
// picking tool on the preview; the next press on the photograph picks. The
// row reports the colour; its owner stores it.
Item {
    id: root

    property alias colorPickerColor: box.backgroundColor
    property alias colorPickerButtonVisible: box.visible
    property alias dropperButtonTooltipText: dropper.tooltipText
    property alias text: label.text
    property var colorPicker: ColorPickerFactory.create()

    signal dropperClicked()
    signal colorPickerAccepted(var color)
    signal colorSelected(var color)

    function activate() {
        previewSection.controller = root.colorPicker
        root.dropperClicked()
    }

    objectName: "ColorDialog"
    implicitWidth: Geometry.colorPicker.width
    implicitHeight: Geometry.colorPicker.height
    height: implicitHeight

    // A row that goes while its tool is armed takes the tool off the preview.
    Component.onDestruction: {
        if (typeof previewSection !== "undefined" && previewSection && previewSection.controller === root.colorPicker)
            previewSection.controller = null
    }

    RowLayout {
        anchors.fill: parent
        anchors.verticalCenter: parent.verticalCenter
        spacing: Geometry.colorPicker.widgetSpacing

        LabelWithTooltip {
            id: label

            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: Geometry.colorPicker.widgetSpacing
            Layout.fillWidth: true
            text: qsTr("Color Picker")
            font.pixelSize: Geometry.slidersSection.textPixelSize
            font.family: Fonts.defaultFontName
            color: Constants.colorWhite
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
        }

        VelDropperButton {
            id: dropper

            objectName: "ColorPickerDropper"
            Layout.preferredWidth: Geometry.smallRoundedButton.width
            Layout.preferredHeight: Geometry.smallRoundedButton.height
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: Geometry.colorPicker.dropperButtonMargin
            selected: root.colorPicker ? root.colorPicker.active : false
            onClicked: root.activate()
        }

        VelColorPickerBox {
            id: box

            objectName: "ColorPickerBox"
            Layout.preferredWidth: Geometry.smallRoundedButton.width
            Layout.preferredHeight: Geometry.smallRoundedButton.height
            Layout.alignment: Qt.AlignVCenter
            Layout.fillHeight: false
            onAccepted: color => root.colorPickerAccepted(color)
        }
    }

    Connections {
        target: root.colorPicker
        function onColorSelected(color) {
            root.colorSelected(color)
        }
    }
}
