import QtQuick
import PreviewZoneMode 1.0
import app
import multi_app

// The output image with the noise-measuring rectangles over it, hidden on
// the input half of a side-by-side preview.
BaseOutputImageLoader {
    id: root

    Repeater {
        model: NoiseMeasureController.noiseRectanglesModel
        delegate: NoiseRectangle {
            required property int index
            required property real rectX
            required property real rectY
            required property real rectWidth
            required property real rectHeight
            required property bool selected_role

            rectIndex: index
            selected: selected_role
            z: Constants.highZLevel
            x: rectX + root.decorTopLeftPosition.x
            y: rectY + root.decorTopLeftPosition.y
            width: rectWidth
            height: rectHeight
            visible: NoiseMeasureController.noiseRectanglesVisible
                     && !(PreviewZoneController.mode === PreviewZoneMode.SIDE_BY_SIDE_VERTICAL && y < 0)
                     && !(PreviewZoneController.mode === PreviewZoneMode.SIDE_BY_SIDE_HORIZONTAL && x < 0)
        }
    }
}
