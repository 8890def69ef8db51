import QtQuick
import app
import ui.common 1.0

// Holds the histogram's place in the panels and reports whether it is on
// screen; the drawing comes with the tone editors.
Column {
    property bool displayed: false
    property bool showClips: true
    property int histogramDefaultChannel: UICommon.RGB
    property var histogramController

    objectName: "histogramWidget"
    height: Geometry.histogramWidget.widgetHeight
}
