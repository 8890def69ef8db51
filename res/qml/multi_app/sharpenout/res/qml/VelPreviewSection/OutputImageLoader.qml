import QtQuick
import app
import DisplayMode 1.0
import multi_app

// The output preview's layer: in the soft proof a ruler at the lower left
// shows how long a standard length of the print is on screen.
BaseOutputImageLoader {
    id: root

    Ruler {
        id: ruler

        // The print width in centimetres or inches.
        readonly property real adjustedWidth: printingWidthReference.printingWidth
                                              * OutSharpMeasurementUnitsController.lengthMultiplifier
        readonly property real zoomedWidth: root.imagePreviewSection.zoomController
                                            ? root.imagePreviewSection.zoomController.zoomedImageSize.width : 0

        // The length rounded down to 1, 2 or 5 times a power of ten; below 1
        // and from 100000 on it stays as it is.
        function closestScale(value) {
            let v = value
            for (let i = 1; i <= 10000; i *= 10) {
                if (i <= v && v < 2 * i)
                    v = i
                else if (2 * i <= v && v < 5 * i)
                    v = 2 * i
                else if (5 * i <= v && v < 10 * i)
                    v = 5 * i
            }
            return v
        }

        objectName: "ruler"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: OutSharpGeometry.ruler.leftMargin
        maxWidth: zoomedWidth > 0 ? adjustedWidth * root.sourceSize.width / zoomedWidth / 2 : 0
        scaleText: closestScale(maxWidth)
        width: adjustedWidth > 0 ? closestScale(maxWidth) / adjustedWidth * zoomedWidth : 0
        units: OutSharpMeasurementUnitsController.lengthUnits
        visible: DisplayModeController.currentMode === DisplayMode.SharpeningSoftProof && enoughWidth
    }

    Repeater {
        id: printingWidthReference

        property int printingWidth: 0

        visible: false
        model: FilterParametersModelSharpPrintingSize
        delegate: Item {
            required property var model
            Binding {
                target: printingWidthReference
                property: "printingWidth"
                value: model.currentValue
                when: model.UIname === qsTr("Width")
            }
        }
    }
}
