import QtQuick
import ui.common 1.0

// The rows of the channel buttons: all channels, red, green, blue and,
// with `luminance`, the luminance channel.
ListModel {
    property bool luminance: false

    Component.onCompleted: {
        append({"numID": UICommon.RGB, "buttonTooltip": qsTr("Show all channels"),
                "imagePath": "qrc:/app/res/images/buttons/colorMode/button-RGB.svg"})
        append({"numID": UICommon.R, "buttonTooltip": qsTr("Show red channel"),
                "imagePath": "qrc:/app/res/images/buttons/colorMode/button-R.svg"})
        append({"numID": UICommon.G, "buttonTooltip": qsTr("Show green channel"),
                "imagePath": "qrc:/app/res/images/buttons/colorMode/button-G.svg"})
        append({"numID": UICommon.B, "buttonTooltip": qsTr("Show blue channel"),
                "imagePath": "qrc:/app/res/images/buttons/colorMode/button-B.svg"})
        if (luminance)
            append({"numID": UICommon.L, "buttonTooltip": qsTr("Show luminance channel"),
                    "imagePath": "qrc:/app/res/images/buttons/colorMode/button-L.svg"})
    }
}
