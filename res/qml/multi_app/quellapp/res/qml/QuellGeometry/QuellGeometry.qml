pragma Singleton
import QtQuick

// The layout of the noise-reduction views, in pixels.
QtObject {
    readonly property QtObject leftPanel: QtObject {
        readonly property real favoriteLeftMargin: 13
        readonly property real listRightMargin: 20
        readonly property real profileHeight: 26
        readonly property real profileSpacing: 8
    }
    readonly property QtObject noiseMeasurement: QtObject {
        readonly property real iconSize: 16
        readonly property real iconCheckmarkSize: 10
        readonly property real buttonWidth: 80
        readonly property real tooltipLeftMargin: 45
        readonly property real tooltipRightMargin: 10
        readonly property real bottomMargin: 5
        readonly property real promptMaxWidth: 180
    }
    readonly property QtObject manualNoiseMeasurement: QtObject {
        readonly property real iconSize: 14
        readonly property real buttonWidth: 73
        readonly property real buttonHeight: 18
        readonly property real buttonSpacing: 7
    }
    readonly property QtObject noiseRectangle: QtObject {
        id: noiseRectangle
        readonly property real lineWidth: 2
        readonly property real handleSize: 8
        readonly property real sideNegativeMargin: -noiseRectangle.lineWidth
        readonly property real handleNegativeMargin: -3
        readonly property real handleInvertedNegMargin: -5
    }
}
