pragma Singleton
import QtQuick

// Sizes of the shared views, in pixels, grouped by the view that uses them.
QtObject {
    readonly property QtObject fmlyButton: QtObject {
        readonly property int width: 32
        readonly property int height: 27
        readonly property int rowSpacing: 1
        readonly property int maxTextLength: 5
        readonly property int borderWidth: 1
    }

    readonly property QtObject rndButton: QtObject {
        readonly property real imageSize: 18
    }
}
