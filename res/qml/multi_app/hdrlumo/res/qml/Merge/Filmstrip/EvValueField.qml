import QtQuick
import app
import multi_app

// The exposure value under a thumbnail: a label, or a spin box while the
// series' values may be edited. Lives in a row of the input images model.
Item {
    id: root

    property bool isEvEditable: false

    implicitHeight: HdrGeometry.filmstrip.evValueFieldImplicitHeight
    width: loader.item ? loader.item.width : 0
    // Holding the focus after a step, the field hands the arrow keys on, so
    // that they go on stepping.
    Keys.forwardTo: loader.item ? [loader.item] : []

    Loader {
        id: loader
        anchors.centerIn: parent
        sourceComponent: root.isEvEditable ? spinBoxComponent : labelComponent
    }

    Component {
        id: labelComponent
        Text {
            objectName: "evLabel"
            height: HdrGeometry.filmstrip.textItemHeight
            font.pixelSize: HdrGeometry.filmstrip.fontPixelSize
            font.family: Fonts.defaultFontName
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Constants.colorLightGrey
            textFormat: Text.PlainText
            //: Ev - is short Exposure Value
            text: qsTr("%1 Ev").arg(exposureValue)
        }
    }

    Component {
        id: spinBoxComponent
        EvSpinBox {
            objectName: "spinBox"
            width: HdrGeometry.filmstrip.spinBoxWidth
            height: HdrGeometry.filmstrip.spinBoxHeight
            units: qsTr("Ev")
            exposureValue: spinboxEV
            // The field gives up the focus, so it shows the value and its unit again.
            onValueChanged: root.forceActiveFocus()
        }
    }
}
