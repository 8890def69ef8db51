pragma Singleton
import QtQuick

// Sizes of the HDR application's own views, grouped by the view that uses them.
QtObject {
    readonly property QtObject toolbar: QtObject {
        readonly property real leftMargin: 20
    }
    readonly property QtObject genericButton: QtObject {
        readonly property real height: 24
        readonly property real fontPixelSize: 11
    }
    readonly property QtObject filmstrip: QtObject {
        readonly property real areaWidth: 87
        // Neighbouring cells overlap by one pixel, so they share their grey edge.
        readonly property real spacing: -1
        readonly property real areaFrameWidth: areaWidth + spacing * -2
        readonly property real height: 99
        readonly property real imageWidth: 67
        readonly property real imageHeight: 60
        readonly property real imageTopMargin: 8
        readonly property real fontPixelSize: 11
        readonly property real textItemHeight: 18
        readonly property real highlightBorderWidth: 2
        readonly property real highlightTwoBordersWidth: 2 * highlightBorderWidth
        readonly property real antiGhostingtBorderWidth: 3
        readonly property real antiGhostingtTwoBorderWidth: 2 * antiGhostingtBorderWidth
        readonly property real maximumFlickVelocity: 750
        readonly property real evValueFieldImplicitHeight: 24
        readonly property real spinBoxWidth: 60
        readonly property real spinBoxHeight: 18
        readonly property real warningTooltipMaxWidth: 400
    }
    readonly property QtObject antiGhostingtIcon: QtObject {
        readonly property real width: 11
        readonly property real height: 11
    }
    readonly property QtObject bottomLine: QtObject {
        readonly property real height: 34
        readonly property real leftMargin: 15
        readonly property real spacing: 8
        readonly property real textPixelSize: 10
    }
    readonly property QtObject moveButton: QtObject {
        readonly property real width: 32
        readonly property real imageSize: 14
        readonly property real padding: 0
    }
    readonly property QtObject separator: QtObject {
        readonly property real width: 1
        readonly property real margins: 6
    }
    readonly property QtObject sectionSwitch: QtObject {
        readonly property real horizontalSpacing: 8
        readonly property real leftPadding: 11
        readonly property real rightPadding: 14
    }
    readonly property QtObject chromaticAberrationPreview: QtObject {
        readonly property real bottomMargin: 23
        readonly property real eyeLeftMargin: 9
        readonly property real spacing: 9
        readonly property real rightMargin: 24
    }
    readonly property QtObject mergeWarningList: QtObject {
        readonly property real listMaximumHeight: 100
        readonly property real listTopMargin: 10
        readonly property real listBottomMargin: 10
        readonly property real listRightMargin: 10
        readonly property real labelFontSize: 12
        readonly property real iconWidth: 14
        readonly property real iconHeight: 12
        readonly property real iconTopMargin: 5
    }
    readonly property QtObject dropDownList: QtObject {
        readonly property real contentLeftPadding: 10
        readonly property real contentRightPadding: 18
        readonly property real bottomPadding: 8
        readonly property real horizontalSpacing: 6
    }
}
