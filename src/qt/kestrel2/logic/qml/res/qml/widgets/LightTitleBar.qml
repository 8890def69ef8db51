import QtQuick
import Qt5Compat.GraphicalEffects
import kestrel2.logic

// The light grey header of the preferences window, with its centred label.
LinearGradient {
    property alias label: labelText.text

    height: Geometry.kestrelSettings.headerHeight
    start: Qt.point(0, 0)
    end: Qt.point(0, height)
    gradient: Gradient {
        GradientStop { position: 0.0; color: Constants.colorPsHeaderGradientStart }
        GradientStop { position: 1.0; color: Constants.colorPsHeaderGradientStop }
    }

    Text {
        id: labelText
        anchors.centerIn: parent
        color: Constants.colorDropDownListBackground
        font.pixelSize: Geometry.kestrelSettings.headingFontSize
        font.family: Fonts.defaultFontName
    }
}
