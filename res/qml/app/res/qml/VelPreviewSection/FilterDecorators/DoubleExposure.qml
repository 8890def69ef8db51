import QtQuick
import app
import ActiveDecorationType 1.0

// The double exposure: the second exposure's rectangle and the blur about
// the filter's second point; the part last pressed is the one shown.
Item {
    id: root

    property var baseForMapping
    property point topLeftPosition
    property size previewSize
    property point imageShiftPoint
    readonly property bool showDecoration: DoubleExposureController.showDecoration
    property alias zoomController: embeddedBlur.zoomController

    DoubleExposureRectangle {
        objectName: "DoubleExposureRectangle"
        baseForMapping: root.baseForMapping
        previewSize: root.previewSize
        topLeftPosition: root.topLeftPosition
        imageShiftPoint: root.imageShiftPoint
        zoomController: root.zoomController
        decorationVisible: DoubleExposureController.activeDecorationType === ActiveDecorationType.Rectangle
                           && !root.showDecoration
    }

    ZoomAndRotateBlur {
        id: embeddedBlur
        objectName: "DoubleExposureZoomAndRotateBlur"
        baseForMapping: root.baseForMapping
        previewSize: root.previewSize
        topLeftPosition: root.topLeftPosition
        imageShiftPoint: root.imageShiftPoint
        decorationVisible: DoubleExposureController.activeDecorationType === ActiveDecorationType.ZoomAndRotateBlur
                           || root.showDecoration
        doubleExposureController: DoubleExposureController
        visible: !DoubleExposureController.isSecondExposureSelected

        // After the blur's own completion, which chose the blur filter's centre.
        Component.onCompleted: ZoomAndRotateBlurDecorationController.setCenterIndex(1)
    }
}
